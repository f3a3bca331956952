// Word splitting and the eligibility of a word as a keyword.
#pragma once

#include <functional>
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
void splitWords(const text& words, const Separators& separators,
                const std::function<void(std::string_view)>& fn);

// A word can be a keyword unless it is a stop word, starts with a non-zero number, has fewer
// than two characters, starts with "#" or "%", or is a run of neighbouring punctuation.
bool isEligible(const text& word, const StopWords& stop_words);
