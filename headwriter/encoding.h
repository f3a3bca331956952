// The character encoding of a page, which decides the bytes of decoded entities and where the
// description may be cut. A page declares it with a charset (a <meta charset=…> or a
// Content-Type meta with "charset="); without a declaration, a page whose non-ASCII bytes are
// all valid UTF-8 (and that has some) is UTF-8, and every other page is Windows-1252.
#pragma once

#include <string_view>

enum class PageEncoding { windows1252, utf8 };

PageEncoding pageEncoding(std::string_view page_bytes);

// Whether `byte` continues a UTF-8 character rather than starting one.
inline bool isUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
