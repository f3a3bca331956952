// The data tables of characters that pages are read and written with, generated from Python's
// own tables by scripts/generate-character-tables (runtime/character_tables.cpp): the named
// character references of HTML, the single-byte code pages, the names pages declare them by, and
// which characters are letters, digits or blanks. Use them through character_references.h,
// page_encoding.h and page_characters.h.
#pragma once

#include <cstddef>

// One named character reference: "eacute" stands for U+00E9.
struct named_character {
  const char* name;  // without "&" and ";"
  char32_t first;
  char32_t second;  // 0 for a name that stands for one character
  bool legacy;      // HTML also reads the name without its ";"
};
// Sorted by the bytes of their names.
extern const named_character kNamedCharacters[];
extern const size_t kNamedCharacterCount;

// A single-byte code page whose bytes below 0x80 are ASCII: the character of each byte from 0x80
// to 0xFF, or 0 where the code page has none.
struct code_page {
  const char* name;
  char16_t high[128];
};
extern const code_page kCodePages[];
extern const size_t kCodePageCount;

// A name a page may declare its encoding by, lower case, with each run of characters other than
// letters, digits and "." written "_" (as Python writes such a name): the index of its code page
// in kCodePages, or -1 for UTF-8. Sorted by the bytes of the names.
struct charset_label {
  const char* label;
  int code_page;
};
extern const charset_label kCharsetLabels[];
extern const size_t kCharsetLabelCount;

// The characters from `first` to `last`, both included.
struct character_range {
  char32_t first;
  char32_t last;
};
// The letters (Unicode's categories L*) and decimal digits (Nd) of every script, ASCII's too,
// as ranges in ascending order.
extern const character_range kWordCharacterRanges[];
extern const size_t kWordCharacterRangeCount;

// The blank characters, in ascending order: Unicode's white space (blanks, tabs, line ends, the
// no-break and the other spaces) and the characters of zero width that stand between words
// (U+200B to U+200D, U+2060, U+FEFF).
extern const char32_t kBlankCharacters[];
extern const size_t kBlankCharacterCount;
