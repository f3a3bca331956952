#include "headwriter/encoding.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/text.h"

namespace {

// The charset that the head declares, in lower case, or "" when it declares none.
std::string declaredCharset(std::string_view bytes) {
  size_t head_end = find_nocase(bytes, "</head>");
  std::string_view head = bytes.substr(0, head_end);
  for (size_t at = find_nocase(head, "charset"); at != std::string_view::npos;) {
    size_t pos = at + 7;
    while (pos < head.size() && head[pos] == ' ') ++pos;
    if (pos < head.size() && head[pos] == '=') {
      ++pos;
      while (pos < head.size() && (head[pos] == ' ' || head[pos] == '"' || head[pos] == '\''))
        ++pos;
      std::string name;
      while (pos < head.size() && (std::isalnum(static_cast<unsigned char>(head[pos])) ||
                                   head[pos] == '-' || head[pos] == '_'))
        name += lower_ascii(head[pos++]);
      if (!name.empty()) return name;
    }
    at = find_nocase(head, "charset", at + 7);
  }
  return "";
}

// Whether every non-ASCII byte belongs to a well-formed UTF-8 sequence, and there is one.
bool isUtf8WithNonAscii(std::string_view bytes) {
  bool non_ascii = false;
  for (size_t i = 0; i < bytes.size();) {
    // Runs of ASCII, the bulk of most pages, are passed over eight bytes at a time.
    if (i + 8 <= bytes.size()) {
      uint64_t eight;
      std::memcpy(&eight, bytes.data() + i, 8);
      if ((eight & 0x8080808080808080u) == 0) {
        i += 8;
        continue;
      }
    }
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    non_ascii = true;
    const size_t length = utf8_length(bytes, i);
    if (length == 0) return false;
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
