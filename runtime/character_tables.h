// The data tables of characters that pages are read and written with, generated from Python's
// own tables by scripts/generate-character-tables (runtime/character_tables.cpp): the named
// character references of HTML, the single-byte code pages, and the names pages declare them by.
// Use them through character_references.h and page_encoding.h.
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
