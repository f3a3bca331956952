// Word splitting and the eligibility of a word as a keyword.
#pragma once

#include <functional>

#include "array.h"
#include "stop_words.h"
#include "text.h"

// Separators of existing keywords: blank, comma, carriage return, line feed, tab.
extern const char* const kKeywordSeparators;
// Separators of the words of a description.
extern const char* const kDescriptionSeparators;
// Separators of the words of the body text.
extern const char* const kBodySeparators;
// The body separators without the at sign; a word found inside it is punctuation.
extern const char* const kPunctuation;

// Calls fn(word) for each non-empty piece of `words` between characters of `separators`, in
// order.
void splitWords(const text& words, const char* separators,
                const std::function<void(const text&)>& fn);

// A word can be a keyword unless it is a stop word, starts with a non-zero number, has fewer
// than two characters, starts with "#" or "%", or is a run of neighbouring punctuation.
bool isEligible(const text& word, const StopWords& stop_words);
