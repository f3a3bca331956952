// The stop-word list: words never taken as keywords. It is read once per run from the file
// "small." + a two-letter language suffix beside the program, one word per line, each trimmed.
// Words are compared as they stand, so only lower-case stop words can match.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "headwriter/word_table.h"
#include "runtime/array.h"
#include "runtime/text.h"

class StopWords {
 public:
  // Reads the list for `language` (its first two letters, trimmed and lowered; "en" when it has
  // fewer than two characters) from the folder of `program_name`. A missing file gives an
  // empty list and prints nothing.
  void load(const text& program_name, const text& language);
  // The file name as built, printed after "using ".
  const text& fileName() const { return file_name_; }
  // What is wrong with `language` as the language of the stop words beside `program_name`, when
  // anything is: "no stop-word list for language X" when its two letters find no list there, or
  // find one of the lists that come with the suite, which knows the names of their languages
  // ("frnech" finds small.fr). Fine are those names, in English or in the language itself, the
  // two letters alone or with a region ("fr", "fr-CA"), and any value that load would not be given
  // (empty, or a number form equal to zero).
  static text languageProblem(const text& program_name, std::string_view language);
  // Whether `word` equals a stop word as texts compare (number forms by value).
  // REQUIRES: `hash` is key_index::hash_of(word).
  bool contains(std::string_view word, uint64_t hash) const;
  bool contains(std::string_view word) const { return contains(word, key_index::hash_of(word)); }

 private:
  text file_name_;
  WordTable index_;     // the words that are no number form, for lookups by bytes
  array number_words_;  // the number-form words, which compare by value
};

// The stop-word lists of every language beside the program ("small." and two letters), for the
// pages whose <html> tag names their own language.
class StopWordsByLanguage {
 public:
  // Reads every list beside `program_name`.
  void load(const text& program_name);
  // The list of `language` as a page names it ("fr", "fr-CA", "FR"): that of its first two
  // letters, lowered, when one is there; else `fallback`.
  const StopWords& forLanguage(std::string_view language, const StopWords& fallback) const;

 private:
  std::map<std::string, StopWords, std::less<>> lists_;  // by their two letters
};
