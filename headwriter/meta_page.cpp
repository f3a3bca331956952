#include "headwriter/meta_page.h"

#include <algorithm>
#include <string>
#include <utility>

#include "headwriter/body_scanner.h"
#include "headwriter/keywords.h"
#include "headwriter/meta_tags.h"
#include "runtime/files.h"
#include "sitehelpers/page_file.h"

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

// The text with each line end (CR LF, LF or CR) made one blank, so that a description is written
// on one line and reads back as it was written.
std::string oneLine(std::string_view s) {
  std::string result;
  result.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    result += s[i] == '\r' || s[i] == '\n' ? ' ' : s[i];
  }
  return result;
}

// The page's date-revision value ("" when it has none): of the names that lower to it, the last.
text dateRevisionOf(const array& existing_metas) {
  text revision;
  for (int32_t i = 0; i < existing_metas.size(); ++i)
    if (existing_metas.key_at(i).lower().str() == "date-revision")
      revision = existing_metas.value_at(i).to_text();
  return revision;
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
  scanBody(bytes_, ScanVariant::joins_inline_tags, tables,
           [&](std::string_view segment, bool final) {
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
  description_ = text(oneLine(best.view())).trim();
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
  const std::string_view lowered = trimmedLower(word, lowered_word_);
  addLoweredWeight(lowered, key_index::hash_of(lowered), weight, false);
}

void MetaPage::addLoweredWeight(std::string_view word, uint64_t hash, double weight,
                                bool eligible) {
  if (double* value = weights_.find(word, hash)) {
    *value += weight;
    return;
  }
  if (eligible || isEligible(word, hash, settings_.stop_words)) weights_.insert(word, hash, weight);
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
  counts_.insert(word, hash, isEligible(word, hash, settings_.stop_words) ? 1 : 0);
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
  // Pages hold about one new word in every 40 to 70 bytes: room for that many is made at once,
  // up to a bound that keeps a huge page from reserving much more than it needs.
  const size_t expected_words = std::min<size_t>(bytes_.size() / 48, 16384);
  counts_.reserve(expected_words, expected_words * 8);
  weights_.reserve(expected_words, expected_words * 8);
  const ScanTables& tables = scanTables(encoding_);
  std::string lowered_segment;  // the words of the body segment being counted, lowered
  scanBody(bytes_, ScanVariant::splits_at_every_tag, tables, [&](std::string_view segment, bool) {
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
    if (counts_.valueAt(i) != 0)
      addLoweredWeight(counts_.wordAt(i), counts_.hashAt(i), counts_.valueAt(i), true);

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

void MetaPage::buildMetas(const array& existing_metas, bool display, const text& refusal,
                          page_lock* lock) {
  date_text_ = date_text("d-M-Y", page_time_);
  array new_metas = mergeMetas(
      existing_metas, settings_.defaults, settings_.force, date_text_,
      [this] { return computeDescription(); },
      [this](const text& keywords, const text& description) {
        return computeKeywords(keywords, description);
      });
  // A page whose only change would be its date-revision keeps it: the date records the last day
  // a run changed anything else in the page, so that runs over an unchanged site change nothing.
  const text revision = dateRevisionOf(existing_metas);
  bool unchanged = false;
  if (!revision.is_empty() && revision.trim().str() != date_text_.trim().str()) {
    array kept = new_metas;
    kept.set("date-revision", revision);
    output_bytes_ = rewriteMetas(bytes_, kept, existing_metas);
    unchanged = output_bytes_ == bytes_;
    if (unchanged) new_metas = std::move(kept);
  }
  if (display || settings_.view) printNow(new_metas);
  if (settings_.view && settings_.mode == RunMode::write) return;
  if (!refusal.is_empty()) {
    output_.print("Take note: " + shown_path_ + " not rewritten, " + refusal);
    not_written_ = true;
    return;
  }
  if (!unchanged) output_bytes_ = rewriteMetas(bytes_, std::move(new_metas), existing_metas);
  would_change_ = output_bytes_ != bytes_;
  if (settings_.mode != RunMode::write) return;
  write_failure failure;
  written_ = lock && lock->held() ? save_locked_bytes(*lock, output_bytes_, &failure)
                                  : save_bytes(path_.chars(), output_bytes_, &failure);
  if (!written_) {
    output_.print("Take note: " + notWrittenLine(shown_path_, failure));
    not_written_ = true;
  }
}

void MetaPage::printNow(const array& new_metas) {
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
