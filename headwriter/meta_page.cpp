#include "meta_page.h"

#include <algorithm>
#include <string>

#include "body_scanner.h"
#include "files.h"
#include "head_metas.h"
#include "keywords.h"
#include "page_file.h"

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

// A meta content as it can stand between double quotes and be read back whole by the head
// reader, which decodes no character reference: a double quote would end the attribute, so it
// becomes an apostrophe (which keeps the words apart as the keyword split expects), and "<" and
// ">" become entities, since a ">" would end the tag for every reader that looks for the tag's
// end. (A link line's path, read by a browser, is written otherwise: see linkpager.)
text contentForHeadReader(const text& content) {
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

// A meta tag as the rewrite writes it, without a line end. The name is written as the head
// reader read it, so that it reads back the same: it holds no quote (a quote ends it), and a ">"
// only where a quoted value held one.
std::string metaTag(const text& name, const text& content) {
  return "<meta name=\"" + name.str() + "\" content=\"" + contentForHeadReader(content).str() +
         "\">";
}

// Whether the rewrite may write a meta of this name. A name holding a "<" comes from a tag
// broken in the page (a quote left open before the next tag); its tag is left as it stands.
bool isWritable(const text& name) {
  return name.view().find('<') == std::string_view::npos;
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

MetaPage::MetaPage(const text& path, const text& shown_path, std::string_view bytes,
                   PageEncoding encoding, int64_t page_time, const GeneratorSettings& settings,
                   Output& output)
    : bytes_(bytes),
      path_(path),
      shown_path_(shown_path),
      encoding_(encoding),
      page_time_(page_time),
      settings_(settings),
      output_(output) {}

text MetaPage::computeDescription() {
  text best;
  const ScanTables& tables = scanTables(encoding_);
  scanBody(bytes_, ScanVariant::description, tables, [&](std::string_view segment, bool final) {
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
  std::string lowered_segment;  // the words of the body segment being counted, lowered
  scanBody(bytes_, ScanVariant::keywords, tables, [&](std::string_view segment, bool) {
    splitLoweredWords(segment, kBodySeparators, lowered_segment,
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
  // The words of the page are no longer needed; the rewrite that follows needs the room.
  weights_ = WordTable();
  counts_ = WordTable();
  return keywords_;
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
  written_ = save_bytes(path_.chars(), output_bytes_, &damaged);
  if (!written_) {
    output_.print("Take note: " + notWrittenLine(shown_path_, damaged));
    not_written_ = true;
  }
}

namespace {

using mark = markup_scan::mark;

// Whether the eight bytes after a "<meta" at `at` on the line ending at `line_end` hold "name",
// in any letter case: only such a tag is rewritten (an http-equiv tag stays as it is).
bool namesAMeta(std::string_view page, size_t at, size_t line_end) {
  const size_t from = std::min(at + 5, line_end);
  std::string window(page.substr(from, std::min<size_t>(8, line_end - from)));
  for (char& c : window) c = lower_ascii(c);
  return window.find("name") != std::string::npos;
}

}  // namespace

void MetaPage::rewrite(array& new_metas, const array& existing_metas) {
  const std::string_view page = bytes_;
  output_bytes_.clear();
  output_bytes_.reserve(page.size() + 1024);
  // Inserted lines end like the page's first line, so a CR LF page keeps one line-end style.
  const size_t first_line_end = page.find('\n');
  const char* line_end_style = first_line_end != std::string_view::npos && first_line_end > 0 &&
                                       page[first_line_end - 1] == '\r'
                                   ? "\r\n"
                                   : "\n";

  // The page is visited line by line; after a rewritten tag, the rest of its line is visited
  // as a line of its own. Lines are whole, however long: the new tags go only before a line.
  markup_scan scan;      // the scan, standing at `pos`
  size_t pos = 0;        // where the line (or the rest of a line) being visited starts
  size_t insert_at = 0;  // in the output: the last visited start outside comments, scripts, tags
  std::vector<markup_scan::found> marks;
  while (pos < page.size()) {
    const size_t newline = page.find('\n', pos);
    const size_t line_end = newline == std::string_view::npos ? page.size() : newline + 1;
    const std::string_view line = page.substr(0, line_end);  // read from `pos`
    if (scan.in_text()) insert_at = output_bytes_.size();

    // The marks of the line, read ahead; a line holding "</head>" gets the new tags before it
    // (or before the last start outside a comment, script or tag, when it starts inside one),
    // and the rest of the page stays as it is.
    markup_scan ahead = scan;
    marks.clear();
    bool head_ends = false;
    for (markup_scan::found f = ahead.next(line, pos); f.what != mark::none;
         f = ahead.next(line, f.end)) {
      head_ends = f.what == mark::head_end;
      if (head_ends) break;
      marks.push_back(f);
    }
    if (head_ends) {
      std::string inserted;
      for (int32_t i = 0; i < new_metas.size(); ++i) {
        const text value = new_metas.value_at(i).to_text();
        if (value.is_empty() || !isWritable(new_metas.key_at(i))) continue;
        inserted += metaTag(new_metas.key_at(i), value) + line_end_style;
        new_metas.value_at(i) = dyn(text());
      }
      output_bytes_.insert(insert_at, inserted);
      output_bytes_ += page.substr(pos);
      return;
    }

    // The first meta tag of the line (or of its rest), when it is a named one, is rewritten;
    // otherwise the line is kept as it is.
    size_t k = 0;
    for (;;) {
      while (k < marks.size() && marks[k].what != mark::meta_start) ++k;
      if (k == marks.size() || !namesAMeta(page, marks[k].at, line_end)) {
        output_bytes_ += page.substr(pos, line_end - pos);
        scan = ahead;
        pos = line_end;
        break;
      }
      // The tag's ">": the next mark, on this line or on a later one.
      const size_t tag_start = marks[k].at;
      size_t tag_end = std::string_view::npos;
      if (k + 1 < marks.size()) {
        tag_end = marks[k + 1].end;
      } else {
        markup_scan rest = ahead;
        for (size_t from = line_end; from < page.size() && tag_end == std::string_view::npos;) {
          const size_t next_newline = page.find('\n', from);
          const size_t next_end =
              next_newline == std::string_view::npos ? page.size() : next_newline + 1;
          const markup_scan::found f = rest.next(page.substr(0, next_end), from);
          if (f.what == mark::tag_end) tag_end = f.end;
          from = next_end;
        }
      }
      if (tag_end == std::string_view::npos) {
        // A tag that never ends is no tag: the rest of the page stays as it is.
        output_bytes_ += page.substr(pos);
        return;
      }
      const text name = metaName(page.substr(tag_start, tag_end - tag_start));
      if (isWritable(name)) {
        if (isMissing(new_metas, name.chars()))
          new_metas.set(name, existing_metas.get(name).to_text());
        output_bytes_ += page.substr(pos, tag_start - pos);
        output_bytes_ += metaTag(name, new_metas.get(name).to_text());
        new_metas.set(name, text());
      } else {
        output_bytes_ += page.substr(pos, tag_end - pos);
      }
      scan = markup_scan();  // just after the tag's ">"
      pos = tag_end;
      if (tag_end > line_end) break;  // the rest of that later line is visited next
      insert_at = output_bytes_.size();
      k += 2;
    }
  }
}

text metaName(std::string_view tag) {
  // Each line of the tag trimmed, and the lines joined with one blank, as the head reader
  // joins the lines of the head.
  std::string joined;
  size_t from = 0;
  while (from < tag.size()) {
    const size_t newline = tag.find('\n', from);
    const size_t end = newline == std::string_view::npos ? tag.size() : newline;
    const std::string_view line = trim_view(tag.substr(from, end - from));
    if (!joined.empty() && !line.empty()) joined += ' ';
    joined += line;
    from = end + 1;
  }
  return attribute_value(text(joined), "name").lower();
}
