// The character encoding of a page: what the head reader and the generator decode character
// references into, and how a character is written into the page. A page is UTF-8 or a single-byte
// code page (windows-1252, iso-8859-1, iso-8859-15, us-ascii, koi8-r and the other common ones,
// see character_tables.h); a page that declares a charset known here by no table (a multi-byte
// one such as Shift_JIS) is taken to hold ASCII only, so that nothing but ASCII is ever written
// into it as raw bytes.
#pragma once

#include <string>
#include <string_view>

#include "runtime/character_tables.h"

class page_encoding {
 public:
  // UTF-8.
  page_encoding() = default;
  // A single-byte code page; null for an encoding of which only the ASCII half is known.
  explicit page_encoding(const code_page* single_byte) : utf8_(false), code_page_(single_byte) {}
  // The encoding a charset name stands for ("UTF-8", "ISO-8859-1", "latin1", "cp1252", … in
  // any case); the ASCII-only one for a name not known here.
  static page_encoding named(std::string_view charset);
  static page_encoding windows1252();

  bool is_utf8() const { return utf8_; }
  // Whether the encoding can hold the character `c` (REQUIRES: c <= 0x10FFFF).
  bool holds(char32_t c) const;
  // Appends `c` in the encoding: its bytes, or, when the encoding cannot hold it, the numeric
  // character reference "&#N;" (N in decimal), which stands for it in the page.
  void append(char32_t c, std::string& out) const;
  // The character of `byte` in a single-byte code page, or 0 where it has none (REQUIRES: not
  // UTF-8).
  char32_t character_of(unsigned char byte) const;
  // "utf-8", the code page's name, or "" for the ASCII-only encoding.
  std::string_view name() const;

  bool operator==(const page_encoding& other) const = default;

 private:
  // The byte of `c` in the code page, or 0 when it has none (REQUIRES: single-byte, c >= 0x80).
  char byte_of(char32_t c) const;

  bool utf8_ = true;
  const code_page* code_page_ = nullptr;
};

// The encoding of a page's bytes: UTF-8 when they begin with its byte-order mark; else the charset
// that the head declares (a <meta charset=…>, a Content-Type meta with "charset=", or failing both
// the encoding of an XML declaration); else UTF-8 when all its non-ASCII bytes are well-formed
// UTF-8 (and it has some); else windows-1252.
page_encoding page_encoding_of(std::string_view page_bytes);

// `bytes` written in `encoding`: they name their characters in UTF-8 when they are well-formed
// UTF-8, else in windows-1252 (as a settings file may be written on either system); every
// character that `encoding` cannot hold becomes its numeric character reference.
std::string in_page_encoding(std::string_view bytes, const page_encoding& encoding);

// Whether the text holds a numeric character reference "&#N;" (N in decimal) of a character
// that `encoding` cannot hold, at `at`: how such a character stands in a text of that encoding
// (see page_encoding::append). Its length, or 0 when none begins there.
size_t unheld_reference_at(std::string_view s, size_t at, const page_encoding& encoding);
