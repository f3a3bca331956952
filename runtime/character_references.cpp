/*
 * Turns HTML character references into code points and decodes attribute values with them. Both
 * public lookups share one number reader and one binary search in the name table; they differ in
 * that reference_characters needs the whole name to match, while attribute_reference_at finds
 * where the reference ends. decode_attribute_value walks the bytes and hands the characters found
 * to the page encoding.
 */
#include "runtime/character_references.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "runtime/character_tables.h"
#include "runtime/text.h"

namespace {

bool isDigit(char c, bool hex) {
  return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
}

bool isAlnum(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The character a numeric reference of `value` stands for.
char32_t numericCharacter(uint32_t value) {
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  if (value >= 0x80 && value <= 0x9F) {
    // 150 becomes U+2013 here; 129 has no character in windows-1252, gives 0 and falls through to
    // stand for itself.
    const char32_t c = page_encoding::windows1252().character_of(static_cast<unsigned char>(value));
    if (c != 0) return c;
  }
  return value;
}

// The numeric reference that begins `s` (after "&#": digits, or "x" and hex digits): the
// character in `c` and the length read, or 0 when no digit stands there. A number too large for
// any character is read to its end and stands for U+FFFD.
size_t readNumber(std::string_view s, char32_t& c) {
  const bool hex = !s.empty() && (s[0] == 'x' || s[0] == 'X');
  size_t i = hex ? 1 : 0;
  const size_t digits_start = i;
  uint32_t value = 0;
  for (; i < s.size() && isDigit(s[i], hex); ++i) {
    const uint32_t digit = s[i] <= '9' ? s[i] - '0' : lower_ascii(s[i]) - 'a' + 10;
    // The cap is one above the last code point, so a longer number stays invalid and cannot
    // overflow: the next step gives at most 17,825,807.
    value = std::min<uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
  }
  if (i == digits_start) return 0;
  c = numericCharacter(value);
  return i;
}

const named_character* namedCharacter(std::string_view name) {
  const named_character* const end = kNamedCharacters + kNamedCharacterCount;
  // The search relies on the table being sorted by the bytes of its names, upper and lower case
  // apart.
  const named_character* found = std::lower_bound(
      kNamedCharacters, end, name, [](const named_character& entry, std::string_view n) {
        return std::string_view(entry.name) < n;
      });
  return found != end && found->name == name ? found : nullptr;
}

int charactersOf(const named_character& entry, char32_t out[2]) {
  out[0] = entry.first;
  out[1] = entry.second;
  return entry.second == 0 ? 1 : 2;
}

}  // namespace

int reference_characters(std::string_view name, char32_t out[2]) {
  if (name.starts_with('#')) {
    const size_t length = readNumber(name.substr(1), out[0]);
    // The number must fill the name: "#12a" reads two digits of three characters and is refused.
    return length != 0 && length + 1 == name.size() ? 1 : 0;
  }
  const named_character* entry = namedCharacter(name);
  return entry ? charactersOf(*entry, out) : 0;
}

size_t attribute_reference_at(std::string_view value, size_t at, char32_t out[2], int& count) {
  count = 0;
  if (value.compare(at + 1, 1, "#") == 0) {
    const size_t length = readNumber(value.substr(at + 2), out[0]);
    if (length == 0) return 0;
    count = 1;
    const size_t end = at + 2 + length;
    // The comparison adds 1 for a closing semicolon: "&#223;" gives 5 + 1 = 6, and without it 5.
    return end - at + (end < value.size() && value[end] == ';');
  }
  size_t name_end = at + 1;
  while (name_end < value.size() && isAlnum(value[name_end])) ++name_end;
  // The whole run of letters and digits is looked up, not a prefix, so "&notit;" is not read as
  // "&not".
  const named_character* entry = namedCharacter(value.substr(at + 1, name_end - at - 1));
  if (!entry) return 0;
  if (name_end < value.size() && value[name_end] == ';') {
    count = charactersOf(*entry, out);
    return name_end + 1 - at;
  }
  if (entry->legacy && (name_end == value.size() || value[name_end] != '=')) {
    count = charactersOf(*entry, out);
    return name_end - at;
  }
  return 0;
}

std::string decode_attribute_value(std::string_view value, const page_encoding& encoding) {
  if (value.find('&') == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size();) {
    char32_t characters[2];
    int count = 0;
    const size_t length = value[i] == '&' ? attribute_reference_at(value, i, characters, count) : 0;
    // With no reference here, one byte is copied, so the loop moves on even at a lone "&".
    if (length == 0) {
      out += value[i++];
      continue;
    }
    for (int k = 0; k < count; ++k) encoding.append(characters[k], out);
    i += length;
  }
  return out;
}
