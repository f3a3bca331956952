#include "encoding.h"

#include <cctype>
#include <string>

namespace {

char lowerByte(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Position of `needle` (lower case) in `hay` without regard to ASCII case, or npos.
size_t findNoCase(std::string_view hay, std::string_view needle) {
  if (needle.size() > hay.size()) return std::string_view::npos;
  for (size_t i = 0; i + needle.size() <= hay.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && lowerByte(hay[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

// The charset that the head declares, in lower case, or "" when it declares none.
std::string declaredCharset(std::string_view bytes) {
  size_t head_end = findNoCase(bytes, "</head>");
  std::string_view head = bytes.substr(0, head_end);
  for (size_t at = findNoCase(head, "charset"); at != std::string_view::npos;) {
    size_t pos = at + 7;
    while (pos < head.size() && head[pos] == ' ') ++pos;
    if (pos < head.size() && head[pos] == '=') {
      ++pos;
      while (pos < head.size() && (head[pos] == ' ' || head[pos] == '"' || head[pos] == '\''))
        ++pos;
      std::string name;
      while (pos < head.size() && (std::isalnum(static_cast<unsigned char>(head[pos])) ||
                                   head[pos] == '-' || head[pos] == '_'))
        name += lowerByte(head[pos++]);
      if (!name.empty()) return name;
    }
    size_t next = findNoCase(head.substr(at + 7), "charset");
    at = next == std::string_view::npos ? next : at + 7 + next;
  }
  return "";
}

// Whether every non-ASCII byte belongs to a well-formed UTF-8 sequence, and there is one.
bool isUtf8WithNonAscii(std::string_view bytes) {
  bool non_ascii = false;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    non_ascii = true;
    size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                    : c >= 0xE0 && c <= 0xEF ? 3
                    : c >= 0xF0 && c <= 0xF4 ? 4
                                             : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
    // Overlong forms, surrogates and code points above U+10FFFF are not UTF-8.
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) ||
        (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F))
      return false;
    for (size_t k = 1; k < length; ++k)
      if (!isUtf8Continuation(bytes[i + k])) return false;
    i += length;
  }
  return non_ascii;
}

}  // namespace

PageEncoding pageEncoding(std::string_view page_bytes) {
  std::string declared = declaredCharset(page_bytes);
  if (!declared.empty())
    return declared == "utf-8" || declared == "utf8" ? PageEncoding::utf8
                                                     : PageEncoding::windows1252;
  return isUtf8WithNonAscii(page_bytes) ? PageEncoding::utf8 : PageEncoding::windows1252;
}
