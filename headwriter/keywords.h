// The keywords of a page: the words that weigh most in its existing keywords, its description and
// its body text; and the word splitting and the eligibility of a word that they are built with.
#pragma once

#include <cassert>
#include <string_view>

#include "headwriter/stop_words.h"
#include "headwriter/word_table.h"
#include "runtime/page_characters.h"
#include "runtime/page_encoding.h"
#include "runtime/text.h"

// The keywords of a page: the heaviest 50 words of the existing keywords (100 each), the
// description (100 for each time it holds a word) and the body text of the page's bytes, whose
// encoding is `encoding` (a word weighs there its number of times), heaviest first, joined with
// ", "; no stop word and no word that is not eligible comes from the description or the body.
// Words end at the blank characters of the page's encoding too (see splitWords), and an existing
// keyword that is no word (see page_characters::is_word) is not taken. The existing keywords
// themselves, as they stand, when they hold ten words or more.
text computeKeywords(const text& existing_keywords, const text& description,
                     std::string_view page_bytes, const page_encoding& encoding,
                     const StopWords& stop_words);

// A set of separator characters, looked up by byte.
class Separators {
 public:
  explicit Separators(const char* characters);
  bool contains(char c) const { return table_[static_cast<unsigned char>(c)]; }
  // 0 for a separator (or a NUL byte), else the byte lowered as lower_ascii lowers it.
  char loweredWordByte(char c) const { return lowered_[static_cast<unsigned char>(c)]; }

 private:
  bool table_[256] = {};
  char lowered_[256] = {};
};

// Separators of existing keywords: blank, comma, carriage return, line feed, tab.
extern const Separators kKeywordSeparators;
// Separators of the words of a description.
extern const Separators kDescriptionSeparators;
// Separators of the words of the body text.
extern const Separators kBodySeparators;

// What wordGapAt gives for a reference that stands inside a word.
inline constexpr size_t kInsideAWord = ~size_t{0};

// What ends or continues a word at `i`: the length of the separator or blank character there
// (which ends it), kInsideAWord for a reference "&#N;" to a character the encoding cannot hold
// (one character of the word, though it begins with a separator), or 0 for a byte of the word.
inline size_t wordGapAt(std::string_view words, size_t i, const Separators& separators,
                        const page_characters& characters) {
  if (const size_t blank = characters.blank_at(words, i)) return blank;
  if (words[i] == '&' && unheld_reference_at(words, i, characters.encoding()) != 0)
    return kInsideAWord;
  return separators.contains(words[i]) ? 1 : 0;
}

// Calls fn(word) for each non-empty piece of `words` between separators, in order. A blank
// character of the page's encoding (a no-break space, an en space, a zero-width space...) ends a
// word as a separator does; a reference "&#N;" that stands for a character the encoding cannot
// hold (see page_encoding::append) is one character of its word, whatever its bytes.
template <class Fn>
void splitWords(std::string_view words, const Separators& separators,
                const page_characters& characters, Fn fn) {
  size_t start = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const size_t gap = wordGapAt(words, i, separators, characters);
    if (gap == 0) continue;
    if (gap == kInsideAWord) {
      i += unheld_reference_at(words, i, characters.encoding()) - 1;
      continue;
    }
    if (i > start) fn(words.substr(start, i - start));
    start = i + gap;
    i = start - 1;
  }
  if (words.size() > start) fn(words.substr(start));
}

// As splitWords, with each word lowered (as lower_ascii lowers) into `buffer`, which the word
// views, and handed over with its hash: fn(word, key_index::hash_of(word)). One pass over the
// bytes does the splitting, the lowering and the hashing.
// REQUIRES: `words` holds no NUL byte.
template <class Fn>
void splitLoweredWords(std::string_view words, const Separators& separators,
                       const page_characters& characters, std::string& buffer, Fn fn) {
  assert(words.find('\0') == std::string_view::npos);
  buffer.resize(words.size());
  char* lowered = buffer.data();
  size_t start = 0;
  uint64_t hash = key_index::hash_start();
  for (size_t i = 0; i < words.size(); ++i) {
    const char c = separators.loweredWordByte(words[i]);
    // Most bytes are of a word: no separator, no "&", no start of a blank.
    if (c != 0 && words[i] != '&' && characters.blank_at(words, i) == 0) {
      lowered[i] = c;
      hash = key_index::hash_step(hash, static_cast<unsigned char>(c));
      continue;
    }
    const size_t gap = wordGapAt(words, i, separators, characters);
    if (gap == kInsideAWord) {
      for (size_t end = i + unheld_reference_at(words, i, characters.encoding()); i < end; ++i) {
        lowered[i] = words[i];
        hash = key_index::hash_step(hash, static_cast<unsigned char>(words[i]));
      }
      --i;
      continue;
    }
    if (gap == 0) {
      lowered[i] = c;  // an "&" of a word
      hash = key_index::hash_step(hash, static_cast<unsigned char>(c));
      continue;
    }
    if (i > start) fn(std::string_view(lowered + start, i - start), key_index::hash_end(hash));
    start = i + gap;
    i = start - 1;
    hash = key_index::hash_start();
  }
  if (words.size() > start)
    fn(std::string_view(lowered + start, words.size() - start), key_index::hash_end(hash));
}

// A word can be a keyword unless it is a stop word, starts with a non-zero number, has fewer
// than two characters, starts with "#" or "%", or is no word of the page's `characters`: it holds
// no letter or digit (punctuation and symbols of any script, such as "()", "¶" or "—"), or a
// byte that is no character of the page's encoding.
// REQUIRES: `hash` is key_index::hash_of(word).
bool isEligible(std::string_view word, uint64_t hash, const StopWords& stop_words,
                const page_characters& characters);
