#include "keywords.h"

#include <cstring>
#include <string>

const char* const kKeywordSeparators = " ,\r\n\t";
const char* const kDescriptionSeparators = " ,;.:?''\"()-_ \n\t\r";
const char* const kBodySeparators = " \\.()[]{},;:?+-*=/&~|\"'<>!\r\n\t@";
const char* const kPunctuation = " \\.()[]{},;:?+-*=/&~|\"'<>!\r\n\t";

array splitWords(const text& words, const char* separators) {
  bool is_separator[256] = {};
  for (const char* c = separators; *c; ++c) is_separator[static_cast<unsigned char>(*c)] = true;
  array pieces;
  std::string word;
  for (char c : words.str()) {
    if (!is_separator[static_cast<unsigned char>(c)]) {
      word += c;
    } else if (!word.empty()) {
      pieces.push(text(word));
      word.clear();
    }
  }
  if (!word.empty()) pieces.push(text(word));
  return pieces;
}

bool isEligible(const text& word, const StopWords& stop_words) {
  if (stop_words.contains(word)) return false;
  if (word.to_int() != 0) return false;
  if (word.length() < 2) return false;
  if (word.view()[0] == '#' || word.view()[0] == '%') return false;
  if (text_in(word, kPunctuation)) return false;
  return true;
}
