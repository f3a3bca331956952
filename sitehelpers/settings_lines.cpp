/*
 * Reads a settings file under a size limit, turns its bytes into text and back, and splits a line
 * into key and value. A caller passes what readSettingsBytes gives to settingsText, cuts the
 * result into lines itself and hands them to splitSettingsLine. settingsBytes goes the other way
 * with the encoding that settingsText reported, so that a changed file can keep its form. No state
 * is shared between calls.
 */
#include "sitehelpers/settings_lines.h"

#include "runtime/files.h"
#include "runtime/text.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

std::string fromUtf16(std::string_view bytes, bool big_endian) {
  const auto unit = [&](size_t at) -> char32_t {
    // Through unsigned char, since a plain char may be signed: 0xE7 would widen to a negative
    // number and spoil the other byte.
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return big_endian ? first << 8 | second : second << 8 | first;
  };
  std::string text;
  size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    char32_t c = unit(at);
    // The low half is looked at only when two more bytes remain, so a high surrogate at the very
    // end counts as unpaired.
    if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
        unit(at + 2) < 0xE000) {
      // Ten bits from either half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
      at += 2;
    } else if (c >= 0xD800 && c < 0xE000) {  // a surrogate out of its pair
      c = kReplacement;
    }
    utf8_append(c, text);
  }
  if (at < bytes.size()) utf8_append(kReplacement, text);  // half a unit at the end
  return text;
}

std::string toUtf16(std::string_view text, bool big_endian) {
  std::string bytes(big_endian ? kUtf16BeMark : kUtf16LeMark);
  const auto append = [&](char32_t unit) {
    const auto high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  };
  for (size_t at = 0; at < text.size();) {
    // A byte that begins no UTF-8 character becomes U+FFFD.
    const auto [point, length] = utf8_decode(text, at);
    const char32_t c = length > 0 ? point : kReplacement;
    // At least one byte is passed, or a bad byte would hold the loop in place for good.
    at += length > 0 ? length : 1;
    if (c < 0x10000) {
      append(c);
    } else {
      append(0xD800 + ((c - 0x10000) >> 10));
      append(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

bool isBlankOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Byte 0 is no blank here, so a NUL at either end of a line stays.
  return byte >= 1 && byte <= 32;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

SettingsRead readSettingsBytes(const char* path, std::string& bytes) {
  bytes.clear();
  int64_t size = 0;
  // The size is asked for before any byte is read, so that a huge file is turned away without
  // being loaded.
  if (file_identity(path, &size).is_empty()) return SettingsRead::missing;
  // A folder named like the file is no settings file, whatever its size.
  if (size > kMostSettingsBytes && file_kind(path).str() != "dir") return SettingsRead::too_big;
  switch (read_bytes(path, bytes)) {
    case read_result::read:
      break;
    case read_result::missing:
      return SettingsRead::missing;
    case read_result::unreadable:
      return SettingsRead::unreadable;
  }
  if (static_cast<int64_t>(bytes.size()) <= kMostSettingsBytes) return SettingsRead::read;
  bytes.clear();  // it grew since
  return SettingsRead::too_big;
}

std::string settingsText(std::string_view bytes, SettingsEncoding* encoding) {
  SettingsEncoding found = SettingsEncoding::plain;
  std::string text;
  if (bytes.starts_with(kUtf8Mark)) {
    found = SettingsEncoding::utf8_bom;
    text = bytes.substr(kUtf8Mark.size());
  } else if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
    const bool big_endian = bytes.starts_with(kUtf16BeMark);
    found = big_endian ? SettingsEncoding::utf16_be : SettingsEncoding::utf16_le;
    text = fromUtf16(bytes.substr(2), big_endian);
  } else {
    text = bytes;
  }
  if (encoding) *encoding = found;
  return text;
}

std::string settingsBytes(std::string_view text, SettingsEncoding encoding) {
  switch (encoding) {
    case SettingsEncoding::utf8_bom:
      return std::string(kUtf8Mark) + std::string(text);
    case SettingsEncoding::utf16_le:
    case SettingsEncoding::utf16_be:
      return toUtf16(text, encoding == SettingsEncoding::utf16_be);
    case SettingsEncoding::plain:
      break;
  }
  return std::string(text);
}

bool splitSettingsLine(std::string_view line, SettingsSeparator separator, std::string_view* key,
                       std::string_view* value) {
  line = trimmed(line);
  // With no colon, find gives npos and the search falls through to "=": "a=b:c" splits at the
  // colon into "a=b" and "c", "a=b" at the equals sign.
  size_t at = separator == SettingsSeparator::colonOrEquals ? line.find(':') : line.npos;
  if (at == line.npos) at = line.find('=');
  if (at == line.npos) return false;
  *key = trimmed(line.substr(0, at));
  *value = trimmed(line.substr(at + 1));
  return true;
}
