/*
 * Decodes the text of a page one character at a time and classes what it finds as letter or digit,
 * blank, or no character. The decoding happens in page_characters::at, whose reported length tells
 * the word test, the count and the blank test how far a character reaches. The constructor derives
 * a table of first bytes from the encoding, so that blank_at can answer for many bytes without
 * decoding.
 */
#include "runtime/page_characters.h"

#include <algorithm>
#include <string>

#include "runtime/character_tables.h"
#include "runtime/text.h"

namespace {

bool isAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool is_letter_or_digit(char32_t c) {
  if (c < 0x80) return isAsciiLetterOrDigit(static_cast<char>(c));
  const character_range* const end = kWordCharacterRanges + kWordCharacterRangeCount;
  // This finds the first range that starts after `c`, so only the range before it can hold `c`.
  // The table must be sorted by `first`. When `c` lies below every range, there is no range before
  // it to read.
  const character_range* found = std::upper_bound(
      kWordCharacterRanges, end, c,
      [](char32_t value, const character_range& range) { return value < range.first; });
  return found != kWordCharacterRanges && c <= (found - 1)->last;
}

bool is_blank_character(char32_t c) {
  return std::binary_search(kBlankCharacters, kBlankCharacters + kBlankCharacterCount, c);
}

page_characters::page_characters(const page_encoding& encoding) : encoding_(encoding) {
  for (size_t i = 0; i < kBlankCharacterCount; ++i) {
    std::string bytes;
    encoding_.append(kBlankCharacters[i], bytes);
    // In UTF-8 the no-break space marks 0xC2 as `maybe`, since © starts with that byte too. A
    // blank the encoding cannot hold is appended as "&#N;" and so marks "&".
    blank_starts_[static_cast<unsigned char>(bytes[0])] =
        bytes.size() == 1 ? blank_start::whole : blank_start::maybe;
  }
}

char32_t page_characters::at(std::string_view s, size_t at, size_t* length) const {
  const unsigned char byte = static_cast<unsigned char>(s[at]);
  *length = 1;
  if (encoding_.is_utf8()) {
    if (byte < 0x80) return byte;
    const auto [c, n] = utf8_decode(s, at);
    if (n == 0) return kNoCharacter;
    *length = n;
    return c;
  }
  if (byte == '&') {
    if (const size_t reference = unheld_reference_at(s, at, encoding_)) {
      *length = reference;
      char32_t c = 0;
      // The digits lie between "&#" and ";": for "&#8212;", `reference` is 7 and the loop reads
      // the four bytes from at + 2. The sum cannot overflow, as unheld_reference_at takes seven
      // digits at most.
      for (size_t i = at + 2; i < at + reference - 1; ++i) c = c * 10 + (s[i] - '0');
      return c;
    }
  }
  const char32_t c = encoding_.character_of(byte);
  // character_of gives 0 for an undefined byte, but byte 0 is itself the character U+0000.
  return c == 0 && byte != 0 ? kNoCharacter : c;
}

size_t page_characters::blank_length(std::string_view s, size_t at) const {
  size_t length;
  const char32_t c = this->at(s, at, &length);
  return is_blank_character(c) ? length : 0;
}

bool page_characters::is_word(std::string_view s) const {
  bool letter_or_digit = false;
  for (size_t i = 0; i < s.size();) {
    // ASCII bytes need no decoding, except "&", which may open a reference to a letter.
    if (static_cast<unsigned char>(s[i]) < 0x80 && s[i] != '&') {
      letter_or_digit = letter_or_digit || isAsciiLetterOrDigit(s[i]);
      ++i;
      continue;
    }
    size_t length;
    const char32_t c = at(s, i, &length);
    if (c == kNoCharacter) return false;
    letter_or_digit = letter_or_digit || is_letter_or_digit(c);
    i += length;
  }
  return letter_or_digit;
}

size_t page_characters::count(std::string_view s) const {
  size_t characters = 0;
  // at() sets `length` to at least 1, even for a broken byte, so the loop moves on.
  for (size_t i = 0, length; i < s.size(); i += length, ++characters) at(s, i, &length);
  return characters;
}
