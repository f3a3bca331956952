// Word splitting and the eligibility of a word as a keyword.
#pragma once

#include <string_view>

#include "array.h"
#include "stop_words.h"
#include "text.h"

// A set of separator characters, looked up by byte.
class Separators {
 public:
  explicit Separators(const char* characters);
  bool contains(char c) const { return table_[static_cast<unsigned char>(c)]; }

 private:
  bool table_[256] = {};
};

// Separators of existing keywords: blank, comma, carriage return, line feed, tab.
extern const Separators kKeywordSeparators;
// Separators of the words of a description.
extern const Separators kDescriptionSeparators;
// Separators of the words of the body text.
extern const Separators kBodySeparators;
// The body separators without the at sign; a word found inside it is punctuation.
extern const char* const kPunctuation;

// Calls fn(word) for each non-empty piece of `words` between separators, in order.
template <class Fn>
void splitWords(std::string_view words, const Separators& separators, Fn fn) {
  size_t start = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    if (!separators.contains(words[i])) continue;
    if (i > start) fn(words.substr(start, i - start));
    start = i + 1;
  }
  if (words.size() > start) fn(words.substr(start));
}

// A word can be a keyword unless it is a stop word, starts with a non-zero number, has fewer
// than two characters, starts with "#" or "%", or is a run of neighbouring punctuation.
bool isEligible(std::string_view word, const StopWords& stop_words);
