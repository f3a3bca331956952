#include "runtime/page_encoding.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstring>

#include "runtime/text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A charset name as the label table writes it: lower case, each run of other characters than
// letters, digits and "." one "_", none at either end.
std::string labelOf(std::string_view charset) {
  std::string label;
  bool gap = false;
  for (char c : charset) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.') {
      if (gap && !label.empty()) label += '_';
      gap = false;
      label += lower_ascii(c);
    } else {
      gap = true;
    }
  }
  return label;
}

// The value of the charset named after `at` (the position just after the word "charset" or
// "encoding"): after blanks, "=", then blanks and quotes, the run of letters, digits, "-", "_",
// ":" and "."; "" when no "=" follows.
std::string nameAfter(std::string_view head, size_t at) {
  while (at < head.size() && head[at] == ' ') ++at;
  if (at >= head.size() || head[at] != '=') return "";
  ++at;
  while (at < head.size() && (head[at] == ' ' || head[at] == '"' || head[at] == '\'')) ++at;
  std::string name;
  while (at < head.size() && (std::isalnum(static_cast<unsigned char>(head[at])) ||
                              std::strchr("-_:.", head[at]) != nullptr))
    name += lower_ascii(head[at++]);
  return name;
}

// The charset that the head declares, in lower case, or "" when it declares none: the first
// "charset" of the head followed by "=" and a name, or else the encoding of the XML declaration
// that opens the page.
std::string declaredCharset(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, find_nocase(bytes, "</head>"));
  for (size_t at = find_nocase(head, "charset"); at != std::string_view::npos;
       at = find_nocase(head, "charset", at + 7)) {
    std::string name = nameAfter(head, at + 7);
    if (!name.empty()) return name;
  }
  if (!bytes.starts_with("<?xml")) return "";
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  const size_t encoding = declaration.find("encoding");
  return encoding == std::string_view::npos ? "" : nameAfter(declaration, encoding + 8);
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
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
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

bool isUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = utf8_length(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace

page_encoding page_encoding::named(std::string_view charset) {
  const std::string label = labelOf(charset);
  const charset_label* const end = kCharsetLabels + kCharsetLabelCount;
  const charset_label* found = std::lower_bound(
      kCharsetLabels, end, label,
      [](const charset_label& entry, const auto& l) { return std::string_view(entry.label) < l; });
  if (found == end || found->label != label) return page_encoding(nullptr);
  if (found->code_page < 0) return page_encoding();
  return page_encoding(&kCodePages[found->code_page]);
}

page_encoding page_encoding::windows1252() {
  static const page_encoding encoding = named("windows-1252");
  return encoding;
}

bool page_encoding::holds(char32_t c) const {
  assert(c <= 0x10FFFF);
  return utf8_ || c < 0x80 || byte_of(c) != 0;
}

char32_t page_encoding::character_of(unsigned char byte) const {
  assert(!utf8_);
  if (byte < 0x80) return byte;
  return code_page_ ? code_page_->high[byte - 0x80] : 0;
}

char page_encoding::byte_of(char32_t c) const {
  assert(!utf8_ && c >= 0x80);
  if (code_page_ == nullptr || c > 0xFFFF) return 0;
  for (int i = 0; i < 128; ++i)
    if (code_page_->high[i] == c) return static_cast<char>(0x80 + i);
  return 0;
}

void page_encoding::append(char32_t c, std::string& out) const {
  if (utf8_) return utf8_append(c, out);
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  if (const char byte = byte_of(c)) {
    out += byte;
    return;
  }
  out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
}

std::string_view page_encoding::name() const {
  if (utf8_) return "utf-8";
  return code_page_ ? code_page_->name : "";
}

page_encoding page_encoding_of(std::string_view page_bytes) {
  if (page_bytes.starts_with("\xEF\xBB\xBF")) return page_encoding();
  const std::string declared = declaredCharset(page_bytes);
  if (!declared.empty()) return page_encoding::named(declared);
  return isUtf8WithNonAscii(page_bytes) ? page_encoding() : page_encoding::windows1252();
}

std::string in_page_encoding(std::string_view bytes, const page_encoding& encoding) {
  const bool utf8 = isUtf8(bytes);
  if (utf8 && encoding.is_utf8()) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  const page_encoding source = utf8 ? page_encoding() : page_encoding::windows1252();
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      out += bytes[i++];
      continue;
    }
    char32_t c;
    if (utf8) {
      const auto [point, length] = utf8_decode(bytes, i);
      c = point;
      i += length;
    } else {
      c = source.character_of(byte);
      ++i;
    }
    encoding.append(c == 0 ? kReplacement : c, out);
  }
  return out;
}

size_t unheld_reference_at(std::string_view s, size_t at, const page_encoding& encoding) {
  if (encoding.is_utf8() || s.compare(at, 2, "&#") != 0) return 0;
  char32_t c = 0;
  size_t i = at + 2;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && i < at + 9; ++i) c = c * 10 + (s[i] - '0');
  if (i == at + 2 || i >= s.size() || s[i] != ';' || c > 0x10FFFF || encoding.holds(c)) return 0;
  return i + 1 - at;
}
