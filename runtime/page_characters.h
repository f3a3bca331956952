// What the characters of a page's text are: which are letters or digits, which are blanks (white
// space of any kind, and the characters of zero width that stand between words), and which bytes
// are no character of the page's encoding at all (a broken UTF-8 sequence, a byte that the code
// page does not define). The classes come from Unicode's tables (character_tables.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/page_encoding.h"

// What page_characters::at gives for a byte that is no character of the encoding.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// Whether `c` is a letter or a decimal digit of any script.
bool is_letter_or_digit(char32_t c);
// Whether `c` is a blank character: white space, or a character of zero width between words.
bool is_blank_character(char32_t c);

class page_characters {
 public:
  explicit page_characters(const page_encoding& encoding);

  // The character that starts at `at` in `s`, a text in the encoding, with its length in bytes
  // in *length: a UTF-8 character, a byte of a code page, or a reference "&#N;" that stands for a
  // character the encoding cannot hold (see unheld_reference_at); kNoCharacter, one byte long,
  // for a byte that is none. REQUIRES: at < s.size().
  char32_t at(std::string_view s, size_t at, size_t* length) const;
  // The length in bytes of the blank character at `at`, 0 when none stands there.
  // REQUIRES: at < s.size().
  size_t blank_at(std::string_view s, size_t at) const {
    switch (blank_starts_[static_cast<unsigned char>(s[at])]) {
      case blank_start::none:
        return 0;
      case blank_start::whole:
        return 1;
      case blank_start::maybe:
        break;
    }
    return blank_length(s, at);
  }
  // Whether `s` is a word: it holds a letter or a digit, and no byte that is no character.
  bool is_word(std::string_view s) const;
  // The number of characters of `s` (a byte that is no character counts as one).
  size_t count(std::string_view s) const;
  const page_encoding& encoding() const { return encoding_; }

 private:
  // What a byte says of a blank character at its place: none starts there, the byte is one, or
  // it may start one of several bytes (or a reference "&#N;" to one).
  enum class blank_start : unsigned char { none, whole, maybe };

  size_t blank_length(std::string_view s, size_t at) const;

  page_encoding encoding_;
  blank_start blank_starts_[256] = {};
};
