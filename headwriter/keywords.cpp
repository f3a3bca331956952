#include "keywords.h"

#include <cstring>
#include <string>

const char* const kKeywordSeparators = " ,\r\n\t";
const char* const kDescriptionSeparators = " ,;.:?''\"()-_ \n\t\r";
const char* const kBodySeparators = " \\.()[]{},;:?+-*=/&~|\"'<>!\r\n\t@";
const char* const kPunctuation = " \\.()[]{},;:?+-*=/&~|\"'<>!\r\n\t";

void splitWords(const text& words, const char* separators,
                const std::function<void(const text&)>& fn) {
  bool is_separator[256] = {};
  for (const char* c = separators; *c; ++c) is_separator[static_cast<unsigned char>(*c)] = true;
  const std::string_view all = words.view();
  size_t start = 0;
  for (size_t i = 0; i <= all.size(); ++i) {
    if (i < all.size() && !is_separator[static_cast<unsigned char>(all[i])]) continue;
    if (i > start) fn(text(all.substr(start, i - start)));
    start = i + 1;
  }
}

bool isEligible(const text& word, const StopWords& stop_words) {
  if (stop_words.contains(word)) return false;
  if (word.to_int() != 0) return false;
  if (word.length() < 2) return false;
  if (word.view()[0] == '#' || word.view()[0] == '%') return false;
  static const text punctuation(kPunctuation);
  if (text_in(word, punctuation)) return false;
  return true;
}
