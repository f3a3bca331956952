/*
 * Builds the JSON string in one pass: ASCII is escaped or copied byte by byte, while anything from
 * 0x80 up is copied as a whole UTF-8 sequence or replaced.
 */
#include "sitehelpers/json_text.h"

#include <cstdio>

#include "runtime/text.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

}  // namespace

void appendJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  for (size_t i = 0; i < bytes.size();) {
    // Unsigned, since a negative char would fail the 0x80 test and then count as a control
    // character.
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80) {
      const size_t length = utf8_length(bytes, i);
      if (length == 0) {
        out += kReplacement;
        // Moves on one byte only, so E2 82 without its third byte gives two replacement
        // characters.
        ++i;
      } else {
        out.append(bytes.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}
