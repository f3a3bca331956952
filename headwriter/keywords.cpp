#include "headwriter/keywords.h"

#include <cstdlib>
#include <string>

Separators::Separators(const char* characters) {
  for (const char* c = characters; *c; ++c) table_[static_cast<unsigned char>(*c)] = true;
  for (int c = 1; c < 256; ++c)
    if (!table_[c]) lowered_[c] = lower_ascii(static_cast<char>(c));
}

const Separators kKeywordSeparators(" ,\r\n\t");
const Separators kDescriptionSeparators(" ,;.:?''\"()-_ \n\t\r");
const Separators kBodySeparators(" \\.()[]{},;:?+-*=/&~|\"'<>!\r\n\t@");
const char* const kPunctuation = " \\.()[]{},;:?+-*=/&~|\"'<>!\r\n\t";

bool isEligible(std::string_view word, uint64_t hash, const StopWords& stop_words) {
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
  return std::string_view(kPunctuation).find(word) == std::string_view::npos;
}
