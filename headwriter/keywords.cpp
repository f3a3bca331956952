#include "keywords.h"

#include <string>

Separators::Separators(const char* characters) {
  for (const char* c = characters; *c; ++c) table_[static_cast<unsigned char>(*c)] = true;
}

const Separators kKeywordSeparators(" ,\r\n\t");
const Separators kDescriptionSeparators(" ,;.:?''\"()-_ \n\t\r");
const Separators kBodySeparators(" \\.()[]{},;:?+-*=/&~|\"'<>!\r\n\t@");
const char* const kPunctuation = " \\.()[]{},;:?+-*=/&~|\"'<>!\r\n\t";

void splitWords(const text& words, const Separators& separators,
                const std::function<void(std::string_view)>& fn) {
  const std::string_view all = words.view();
  size_t start = 0;
  for (size_t i = 0; i <= all.size(); ++i) {
    if (i < all.size() && !separators.contains(all[i])) continue;
    if (i > start) fn(all.substr(start, i - start));
    start = i + 1;
  }
}

bool isEligible(const text& word, const StopWords& stop_words) {
  // Every rule excludes, so their order does not change the answer: the cheapest come first,
  // then the stop words, which most rejected words are.
  if (word.length() < 2) return false;
  if (word.view()[0] == '#' || word.view()[0] == '%') return false;
  if (stop_words.contains(word)) return false;
  if (word.to_int() != 0) return false;
  static const text punctuation(kPunctuation);
  return !text_in(word, punctuation);
}
