#include "meta_page.h"

#include <algorithm>
#include <string>

#include "body_scanner.h"
#include "files.h"
#include "keywords.h"
#include "links.h"
#include "platform.h"

namespace {

// Entities decoded by the body scanner, and the characters they give in each encoding.
struct Entity {
  const char* name;
  const char* windows1252;
  const char* utf8;
};
constexpr Entity kEntities[] = {
    {"nbsp", " ", " "},
    {"eacute", "\xE9", "\xC3\xA9"},
    {"egrave", "\xE8", "\xC3\xA8"},
    {"ccedil", "\xE7", "\xC3\xA7"},
    {"ocirc", "\xF4", "\xC3\xB4"},
    {"ecirc", "\xEA", "\xC3\xAA"},
    {"acirc", "\xE2", "\xC3\xA2"},
    {"icirc", "\xEE", "\xC3\xAE"},
    {"agrave", "\xE0", "\xC3\xA0"},
    {"iuml", "\xEF", "\xC3\xAF"},
    {"uuml", "\xFC", "\xC3\xBC"},
    {"ugrave", "\xF9", "\xC3\xB9"},
    {"lt", "<", "<"},
    {"gt", ">", ">"},
};

constexpr const char* kInlineTags[] = {"<b>",  "<i>",  "<u>",  "<s>", "</b>",
                                       "</i>", "</s>", "</u>", "<br>"};

constexpr int kExistingKeywordWeight = 100;
constexpr int kDescriptionWordWeight = 100;
constexpr int kEnoughExistingKeywords = 10;
constexpr int kKeywordsKept = 50;
constexpr int kDescriptionMinimum = 150;  // a longer segment is the description
constexpr int kDescriptionCut = 254;
constexpr int kDescriptionShortestCut = 140;

// A content as it can stand between double quotes and be read back whole: a double quote
// would end the attribute, so it becomes an apostrophe (which keeps the words apart as the
// keyword split expects), and "<" and ">" become entities, since a ">" would end the tag for
// every reader that looks for the tag's end.
text attributeText(const text& content) {
  if (content.view().find_first_of("\"<>") == std::string_view::npos) return content;
  std::string result;
  for (char c : content.view()) {
    if (c == '"')
      result += '\'';
    else if (c == '<')
      result += "&lt;";
    else if (c == '>')
      result += "&gt;";
    else
      result += c;
  }
  return text(result);
}

// Missing or empty: no value, or a value false as a text ("" or a number form equal to 0).
bool isMissing(const array& metas, const char* name) {
  return !metas.get(name).to_text().truth();
}

}  // namespace

MetaPage::MetaPage(const text& path, const array& lines, PageEncoding encoding,
                   const GeneratorSettings& settings, Output& output)
    : lines_(lines), path_(path), encoding_(encoding), settings_(settings), output_(output) {
  for (const char* tag : kInlineTags) inline_tags_.push(tag);
  for (const Entity& entity : kEntities)
    entity_table_.set(entity.name,
                      encoding == PageEncoding::utf8 ? entity.utf8 : entity.windows1252);
}

text MetaPage::computeDescription() {
  text best;
  const ScanTables tables{entity_table_, inline_tags_};
  scanBody(lines_, ScanVariant::description, tables, [&](const text& segment, bool final) {
    if (!final && segment.length() > kDescriptionMinimum) {
      int32_t n = segment.length();
      if (n > kDescriptionCut) {
        n = kDescriptionCut;
        while (n > kDescriptionShortestCut && segment.view()[static_cast<size_t>(n)] != ' ') --n;
        // Never split a UTF-8 character: cut before its first byte.
        if (encoding_ == PageEncoding::utf8)
          while (n > 0 && isUtf8Continuation(segment.view()[static_cast<size_t>(n)])) --n;
      }
      best = segment.slice(0, n, false);
      return false;
    }
    if (segment.length() > best.length()) best = segment;
    return true;
  });
  description_ = best.trim();
  return description_;
}

namespace {

// The word trimmed and lowered, into `lowered`.
void trimmedLower(std::string_view word, std::string& lowered) {
  while (!word.empty() && is_trim_space(word.front())) word.remove_prefix(1);
  while (!word.empty() && is_trim_space(word.back())) word.remove_suffix(1);
  lowered.resize(word.size());
  lower_ascii_into(lowered.data(), word);
}

// Adds n to the non-zero value of the word, or, for an eligible word without one, sets it to n.
// The lowered word is looked up without a copy; a text is made only for a new word.
void addTo(array& values, std::string_view word, double n, const StopWords& stop_words) {
  static std::string w;
  trimmedLower(word, w);
  dyn* value = values.find_value(w);
  if (value && value->truth()) {
    *value += n;
    return;
  }
  const text key(w);
  if (isEligible(key, stop_words)) values.set(key, n);
}

}  // namespace

void MetaPage::addWeight(std::string_view word, double weight) {
  addTo(weights_, word, weight, settings_.stop_words);
}

void MetaPage::countWord(std::string_view word) {
  addTo(counts_, word, 1, settings_.stop_words);
}

text MetaPage::computeKeywords(const text& existing_keywords, const text& description) {
  weights_ = array();
  counts_ = array();
  splitWords(existing_keywords, kKeywordSeparators, [this](std::string_view word) {
    const text w = text(word).trim().lower();
    if (!w.is_empty()) weights_.set(w, kExistingKeywordWeight);
  });
  if (weights_.size() >= kEnoughExistingKeywords) {
    keywords_ = existing_keywords;
    return keywords_;
  }

  splitWords(description, kDescriptionSeparators,
             [this](std::string_view word) { addWeight(word, kDescriptionWordWeight); });
  const ScanTables tables{entity_table_, inline_tags_};
  scanBody(lines_, ScanVariant::keywords, tables, [this](const text& segment, bool) {
    splitWords(segment, kBodySeparators, [this](std::string_view word) { countWord(word); });
    return true;
  });
  for (int32_t i = 0; i < counts_.size(); ++i)
    addWeight(counts_.key_at(i).view(), counts_.value_at(i).to_number());

  // Ascending by weight; the heaviest 50 are the last ones, taken heaviest first.
  weights_.sort();
  keywords_ = text();
  const int32_t lightest_kept = std::max(0, weights_.size() - kKeywordsKept);
  for (int32_t i = weights_.size() - 1; i >= lightest_kept; --i) {
    if (i != weights_.size() - 1) keywords_ += ", ";
    keywords_ += weights_.key_at(i);
  }
  return keywords_;
}

text MetaPage::metaLine(const text& name, const text& content) const {
  // Inserted lines end like the page's first line, so a CR LF page keeps one line-end style.
  const bool crlf = lines_.size() > 0 && lines_.value_at(0).to_text().view().ends_with("\r\n");
  return "<meta name=\"" + name + "\" content=\"" + attributeText(content) +
         (crlf ? "\">\r\n" : "\">\n");
}

void MetaPage::buildMetas(const array& existing_metas, bool display, const text& refusal) {
  array new_metas;
  for (int32_t i = 0; i < existing_metas.size(); ++i)
    new_metas.at(existing_metas.key_at(i).lower()) = existing_metas.value_at(i);

  if (isMissing(new_metas, "description") || settings_.force)
    new_metas.set("description", computeDescription());
  new_metas.set("keywords", computeKeywords(new_metas.get("keywords").to_text(),
                                            new_metas.get("description").to_text()));
  const MetaDefaults& defaults = settings_.defaults;
  if (isMissing(new_metas, "author") || settings_.force) new_metas.set("author", defaults.author);
  if (isMissing(new_metas, "robots") || settings_.force) new_metas.set("robots", defaults.robots);
  if (isMissing(new_metas, "language") || settings_.force)
    new_metas.set("language", defaults.language);
  if ((isMissing(new_metas, "revisit-after") && isMissing(new_metas, "revisit_after")) ||
      settings_.force)
    new_metas.set("revisit-after", defaults.revisit);
  // The page's date, read without a message of its own: a page that cannot be read is already
  // named once, by the line that says it is not rewritten.
  int64_t page_time = 0;
  platform::modification_time(path_.view(), page_time);
  date_text_ = date_text("d-M-Y", page_time);
  new_metas.set("date-revision", date_text_);
  if (isMissing(new_metas, "date-creation") && isMissing(new_metas, "date_creation"))
    new_metas.set("date-creation", date_text_);

  if (display || settings_.view) {
    output_.print("");
    output_.print("Now:");
    for (int32_t i = 0; i < new_metas.size(); ++i) {
      const text name = new_metas.key_at(i);
      const text value = new_metas.value_at(i).to_text();
      if (name.is_empty() || value.is_empty() || name.str() == "false" || value.str() == "false")
        continue;
      output_.print(name.upper() + " : " + value);
    }
  }

  if (settings_.view) return;
  if (!refusal.is_empty()) {
    output_.print("Take note: " + path_ + " not rewritten, " + refusal);
    not_written_ = true;
    return;
  }
  rewrite(new_metas, existing_metas);
  written_ = output_lines_.save(path_.chars());
  if (!written_) {
    output_.print("Take note: " + path_ + " not written");
    not_written_ = true;
  }
}

void MetaPage::rewrite(array& new_metas, const array& existing_metas) {
  output_lines_ = array();
  bool head_done = false;
  bool meta_open = false;
  int32_t index = 0;
  text line;
  bool revisit = false;
  while (index < lines_.size()) {
    if (!revisit) line = lines_.value_at(index).to_text();
    revisit = false;
    if (head_done) {
      output_lines_.push(line);
      ++index;
      continue;
    }
    const text p = line.lower().rtrim();
    if (meta_open) {
      int32_t close = p.find(">");
      if (close == -1) {
        ++index;
        continue;
      }
      line = line.slice(close + 1, -1, true);
      meta_open = false;
      revisit = true;
      continue;
    }
    if (p.contains("</head>")) {
      for (int32_t i = 0; i < new_metas.size(); ++i) {
        const text value = new_metas.value_at(i).to_text();
        if (value.is_empty()) continue;
        output_lines_.push(metaLine(new_metas.key_at(i), value));
        new_metas.value_at(i) = dyn(text());
      }
      output_lines_.push(line);
      head_done = true;
      ++index;
      continue;
    }
    const int32_t d = p.find("<meta");
    if (d == -1 ||
        p.view().substr(static_cast<size_t>(d) + 5, 8).find("name") == std::string_view::npos) {
      output_lines_.push(line);
      ++index;
      continue;
    }
    meta_open = true;
    const text name = metaName(p);
    if (isMissing(new_metas, name.chars())) new_metas.set(name, existing_metas.get(name).to_text());
    output_lines_.push(line.slice(0, d, false) +
                       metaLine(name, new_metas.get(name).to_text()).rtrim());
    new_metas.set(name, text());
    int32_t close = p.find(">", d);
    if (close != -1) {
      line = line.slice(close + 1, -1, true);
      meta_open = false;
      revisit = true;
    } else {
      ++index;
    }
  }
}

text MetaPage::pageTextOnDisk(std::string_view bytes_before) const {
  if (!written_) return pageTextOfBytes(bytes_before);
  std::string bytes;
  for (int32_t i = 0; i < output_lines_.size(); ++i)
    bytes += output_lines_.value_at(i).as_text().str();
  return pageTextOfBytes(bytes);
}

text metaName(const text& lowered_line) {
  const std::string& p = lowered_line.str();
  size_t meta = p.find("<meta");
  if (meta == std::string::npos) return text();
  size_t at = p.find("name", meta);
  if (at == std::string::npos) return text();
  std::string name;
  bool opened = false;
  for (size_t i = at + 4; i < p.size(); ++i) {
    const char c = p[i];
    if (c == ' ' || c == '=') continue;
    if (c == '\'' || c == '"') {
      if (opened) break;
      opened = true;
      continue;
    }
    name += c;
  }
  return text(name);
}
