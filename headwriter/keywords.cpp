#include "headwriter/keywords.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "headwriter/body_scanner.h"

Separators::Separators(const char* characters) {
  for (const char* c = characters; *c; ++c) table_[static_cast<unsigned char>(*c)] = true;
  for (int c = 1; c < 256; ++c)
    if (!table_[c]) lowered_[c] = lower_ascii(static_cast<char>(c));
}

const Separators kKeywordSeparators(" ,\r\n\t");
const Separators kDescriptionSeparators(" ,;.:?''\"()-_ \n\t\r");
const Separators kBodySeparators(" \\.()[]{},;:?+-*=/&~|\"'<>!\r\n\t@");

bool isEligible(std::string_view word, uint64_t hash, const StopWords& stop_words,
                const page_characters& characters) {
  // Every rule excludes, so their order does not change the answer: the cheapest come first,
  // then the stop words, which most rejected words are.
  if (word.size() < 2) return false;
  if (word[0] == '#' || word[0] == '%') return false;
  if (stop_words.contains(word, hash)) return false;
  // The number a word starts with is read as atoi reads it; only a word that starts with a
  // blank, a sign or a digit can give one.
  const char first = word[0];
  if ((first >= '0' && first <= '9') || first == '+' || first == '-' ||
      std::string_view(" \t\n\v\f\r").find(first) != std::string_view::npos) {
    if (std::atoi(std::string(word).c_str()) != 0) return false;
  }
  // One character takes at most the ten bytes of a reference "&#1114111;".
  if (word.size() <= 10 && characters.count(word) < 2) return false;
  return characters.is_word(word);
}

namespace {

constexpr double kExistingKeywordWeight = 100;
constexpr double kDescriptionWordWeight = 100;
constexpr int32_t kEnoughExistingKeywords = 10;
constexpr int32_t kKeywordsKept = 50;

// The word trimmed and lowered, in `lowered`.
std::string_view trimmedLower(std::string_view word, std::string& lowered) {
  word = trim_view(word);
  lowered.resize(word.size());
  lower_ascii_into(lowered.data(), word);
  return lowered;
}

// The weights of one page's words, and the counts of its body words, as computeKeywords builds
// them.
class KeywordWeights {
 public:
  KeywordWeights(const page_encoding& encoding, const StopWords& stop_words)
      : characters_(encoding), stop_words_(stop_words) {}

  // Gives each existing keyword that is a word the weight 100; their number.
  int32_t setExisting(const text& existing_keywords) {
    splitWords(existing_keywords.view(), kKeywordSeparators, characters_,
               [this](std::string_view word) {
                 const std::string_view w = trimmedLower(word, lowered_word_);
                 if (characters_.is_word(w)) weights_.set(w, kExistingKeywordWeight);
               });
    return weights_.size();
  }

  void addDescription(const text& description) {
    splitWords(description.view(), kDescriptionSeparators, characters_,
               [this](std::string_view word) { addWeight(word, kDescriptionWordWeight); });
  }

  // Counts the body words of the page, then adds each counted word's count to its weight.
  void addBody(std::string_view page_bytes) {
    // Pages hold about one new word in every 40 to 70 bytes: room for that many is made at once,
    // up to a bound that keeps a huge page from reserving much more than it needs.
    const size_t expected_words = std::min<size_t>(page_bytes.size() / 48, 16384);
    counts_.reserve(expected_words, expected_words * 8);
    weights_.reserve(expected_words, expected_words * 8);
    std::string lowered_segment;  // the words of the body segment being counted, lowered
    scanBody(page_bytes, ScanVariant::splits_at_every_tag, characters_.encoding(),
             [&](std::string_view segment, bool) {
               splitLoweredWords(
                   segment, kBodySeparators, characters_, lowered_segment,
                   [this](std::string_view word, uint64_t hash) { countWord(word, hash); });
               return true;
             });
    // A counted word is trimmed, lowered and eligible already.
    for (int32_t i = 0; i < counts_.size(); ++i)
      if (counts_.valueAt(i) != 0)
        addLoweredWeight(counts_.wordAt(i), counts_.hashAt(i), counts_.valueAt(i), true);
  }

  // The heaviest 50 words, heaviest first, joined with ", ".
  text heaviest() {
    // Ascending by weight; the heaviest 50 are the last ones, taken heaviest first.
    weights_.sort();
    std::string keywords;
    const int32_t lightest_kept = std::max(0, weights_.size() - kKeywordsKept);
    for (int32_t i = weights_.size() - 1; i >= lightest_kept; --i) {
      if (i != weights_.size() - 1) keywords += ", ";
      keywords += weights_.wordAt(i);
    }
    return text(keywords);
  }

 private:
  void addWeight(std::string_view word, double weight) {
    const std::string_view lowered = trimmedLower(word, lowered_word_);
    addLoweredWeight(lowered, key_index::hash_of(lowered), weight, false);
  }

  // addWeight for a word already trimmed and lowered, whose key_index::hash_of is `hash`;
  // `eligible` when it is known to be one.
  void addLoweredWeight(std::string_view word, uint64_t hash, double weight, bool eligible) {
    if (double* value = weights_.find(word, hash)) {
      *value += weight;
      return;
    }
    if (eligible || isEligible(word, hash, stop_words_, characters_))
      weights_.insert(word, hash, weight);
  }

  // Counts one body word, already trimmed and lowered, whose key_index::hash_of is `hash`: adds 1
  // to its non-zero count, or gives an eligible new word the count 1. A word that is not
  // eligible stays in the counts with 0, so that each later occurrence costs one lookup; such
  // words are passed over when the counts become weights.
  void countWord(std::string_view word, uint64_t hash) {
    if (double* count = counts_.find(word, hash)) {
      if (*count != 0) *count += 1;
      return;
    }
    counts_.insert(word, hash, isEligible(word, hash, stop_words_, characters_) ? 1 : 0);
  }

  const page_characters characters_;
  const StopWords& stop_words_;
  WordTable weights_;
  WordTable counts_;
  std::string lowered_word_;  // the word being added, trimmed and lowered
};

}  // namespace

text computeKeywords(const text& existing_keywords, const text& description,
                     std::string_view page_bytes, const page_encoding& encoding,
                     const StopWords& stop_words) {
  KeywordWeights weights(encoding, stop_words);
  if (weights.setExisting(existing_keywords) >= kEnoughExistingKeywords) return existing_keywords;
  weights.addDescription(description);
  weights.addBody(page_bytes);
  return weights.heaviest();
}
