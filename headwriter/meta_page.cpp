#include "meta_page.h"

#include <algorithm>
#include <string>

#include "body_scanner.h"
#include "files.h"
#include "keywords.h"
#include "links.h"
#include "page_file.h"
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
  if (find_any_of(content.view(), "\"<>") == std::string_view::npos) return content;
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

// The tables the body scanner decodes a page with, built once for each encoding.
const ScanTables& scanTables(PageEncoding encoding) {
  const auto build = [](PageEncoding for_encoding) {
    ScanTables tables;
    for (const char* tag : kInlineTags) tables.inline_tags.push(tag);
    for (const Entity& entity : kEntities)
      tables.entities.set(entity.name,
                          for_encoding == PageEncoding::utf8 ? entity.utf8 : entity.windows1252);
    return tables;
  };
  static const ScanTables windows1252 = build(PageEncoding::windows1252);
  static const ScanTables utf8 = build(PageEncoding::utf8);
  return encoding == PageEncoding::utf8 ? utf8 : windows1252;
}

// Missing or empty: no value, or a value false as a text ("" or a number form equal to 0).
bool isMissing(const array& metas, const char* name) {
  return !metas.get(name).to_text().truth();
}

}  // namespace

MetaPage::MetaPage(const text& path, const text& shown_path,
                   const std::vector<std::string_view>& lines, PageEncoding encoding,
                   int64_t page_time, const GeneratorSettings& settings, Output& output)
    : lines_(lines),
      path_(path),
      shown_path_(shown_path),
      encoding_(encoding),
      page_time_(page_time),
      settings_(settings),
      output_(output) {}

text MetaPage::computeDescription() {
  text best;
  const ScanTables& tables = scanTables(encoding_);
  scanBody(lines_, ScanVariant::description, tables, [&](std::string_view segment, bool final) {
    if (!final && segment.size() > kDescriptionMinimum) {
      size_t n = segment.size();
      if (n > kDescriptionCut) {
        n = kDescriptionCut;
        while (n > kDescriptionShortestCut && segment[n] != ' ') --n;
        // Never split a UTF-8 character: cut before its first byte.
        if (encoding_ == PageEncoding::utf8)
          while (n > 0 && isUtf8Continuation(segment[n])) --n;
      }
      best = text(segment.substr(0, n));
      return false;
    }
    if (segment.size() > static_cast<size_t>(best.length())) best = text(segment);
    return true;
  });
  description_ = best.trim();
  return description_;
}

namespace {

// The word trimmed and lowered, in `lowered`.
std::string_view trimmedLower(std::string_view word, std::string& lowered) {
  word = trim_view(word);
  lowered.resize(word.size());
  lower_ascii_into(lowered.data(), word);
  return lowered;
}

}  // namespace

void MetaPage::addWeight(std::string_view word, double weight) {
  addLoweredWeight(trimmedLower(word, lowered_word_), weight, false);
}

void MetaPage::addLoweredWeight(std::string_view word, double weight, bool eligible) {
  if (double* value = weights_.find(word)) {
    *value += weight;
    return;
  }
  if (eligible || isEligible(word, settings_.stop_words)) weights_.insert(word, weight);
}

void MetaPage::countWord(std::string_view word, uint64_t hash) {
  // A word that is not eligible stays in the counts with 0, so that each later occurrence costs
  // one lookup; such words are passed over when the counts become weights.
  if (double* count = counts_.find(word, hash)) {
    if (*count != 0) *count += 1;
    return;
  }
  countNewWord(word, hash);
}

void MetaPage::countNewWord(std::string_view word, uint64_t hash) {
  counts_.insert(word, hash, isEligible(word, settings_.stop_words) ? 1 : 0);
}

text MetaPage::computeKeywords(const text& existing_keywords, const text& description) {
  weights_.clear();
  counts_.clear();
  splitWords(existing_keywords.view(), kKeywordSeparators, [this](std::string_view word) {
    const text w = text(word).trim().lower();
    if (!w.is_empty()) weights_.set(w.view(), kExistingKeywordWeight);
  });
  if (weights_.size() >= kEnoughExistingKeywords) {
    keywords_ = existing_keywords;
    return keywords_;
  }

  splitWords(description.view(), kDescriptionSeparators,
             [this](std::string_view word) { addWeight(word, kDescriptionWordWeight); });
  const ScanTables& tables = scanTables(encoding_);
  scanBody(lines_, ScanVariant::keywords, tables, [this](std::string_view segment, bool) {
    splitLoweredWords(segment, kBodySeparators, lowered_segment_,
                      [this](std::string_view word, uint64_t hash) {
                        // A blank that is no separator may still end the word.
                        if (is_trim_space(word.front()) || is_trim_space(word.back())) {
                          word = trim_view(word);
                          hash = key_index::hash_of(word);
                        }
                        countWord(word, hash);
                      });
    return true;
  });
  // A counted word is trimmed, lowered and eligible already.
  for (int32_t i = 0; i < counts_.size(); ++i)
    if (counts_.valueAt(i) != 0) addLoweredWeight(counts_.wordAt(i), counts_.valueAt(i), true);

  // Ascending by weight; the heaviest 50 are the last ones, taken heaviest first.
  weights_.sort();
  std::string keywords;
  const int32_t lightest_kept = std::max(0, weights_.size() - kKeywordsKept);
  for (int32_t i = weights_.size() - 1; i >= lightest_kept; --i) {
    if (i != weights_.size() - 1) keywords += ", ";
    keywords += weights_.wordAt(i);
  }
  keywords_ = text(keywords);
  return keywords_;
}

text MetaPage::metaLine(const text& name, const text& content) const {
  // Inserted lines end like the page's first line, so a CR LF page keeps one line-end style.
  const bool crlf = !lines_.empty() && lines_.front().ends_with("\r\n");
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
  date_text_ = date_text("d-M-Y", page_time_);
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
    output_.print("Take note: " + shown_path_ + " not rewritten, " + refusal);
    not_written_ = true;
    return;
  }
  rewrite(new_metas, existing_metas);
  bool damaged = false;
  written_ = platform::write_file(path_.view(), output_bytes_, &damaged);
  if (!written_) {
    output_.print("Take note: " + shown_path_ +
                  (damaged ? kDamagedByAFailedWrite : " not written"));
    not_written_ = true;
  }
}

void MetaPage::rewrite(array& new_metas, const array& existing_metas) {
  size_t page_size = 0;
  for (std::string_view line : lines_) page_size += line.size();
  output_bytes_.clear();
  output_bytes_.reserve(page_size + 1024);
  bool meta_open = false;
  size_t index = 0;
  std::string_view line;
  bool revisit = false;
  std::string lowered;
  while (index < lines_.size()) {
    if (!revisit) line = lines_[index];
    revisit = false;
    lowered.resize(line.size());
    lower_ascii_into(lowered.data(), line);
    std::string_view p = lowered;
    while (!p.empty() && is_trim_space(p.back())) p.remove_suffix(1);
    if (meta_open) {
      const size_t close = p.find('>');
      if (close == std::string_view::npos) {
        ++index;
        continue;
      }
      line.remove_prefix(close + 1);
      meta_open = false;
      revisit = true;
      continue;
    }
    if (p.find("</head>") != std::string_view::npos) {
      for (int32_t i = 0; i < new_metas.size(); ++i) {
        const text value = new_metas.value_at(i).to_text();
        if (value.is_empty()) continue;
        output_bytes_ += metaLine(new_metas.key_at(i), value).str();
        new_metas.value_at(i) = dyn(text());
      }
      // The rest of the page is kept as it is.
      output_bytes_ += line;
      for (++index; index < lines_.size(); ++index) output_bytes_ += lines_[index];
      break;
    }
    const size_t d = p.find("<meta");
    if (d == std::string_view::npos || p.substr(d + 5, 8).find("name") == std::string_view::npos) {
      output_bytes_ += line;
      ++index;
      continue;
    }
    meta_open = true;
    const text name = metaName(text(p));
    if (isMissing(new_metas, name.chars())) new_metas.set(name, existing_metas.get(name).to_text());
    output_bytes_ += line.substr(0, d);
    output_bytes_ += metaLine(name, new_metas.get(name).to_text()).rtrim().str();
    new_metas.set(name, text());
    const size_t close = p.find('>', d);
    if (close != std::string_view::npos) {
      line.remove_prefix(close + 1);
      meta_open = false;
      revisit = true;
    } else {
      ++index;
    }
  }
}

text MetaPage::pageTextOnDisk(std::string_view bytes_before) const {
  return pageTextOfBytes(written_ ? std::string_view(output_bytes_) : bytes_before);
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
