/*
 * Holds the working parts of the byte-string type and the free functions for search, path
 * separators and UTF-8. Constructors that take bytes cut them at the first NUL, and members that
 * derive one text from another fill `chars_` directly, since a piece of such a text has no NUL
 * either. The comparison operators between texts end in `compare`, which decides between values
 * and bytes, so a change there reaches all of them. Members count positions in `int32_t` with -1
 * for no match, while the free functions use `size_t` and npos; the members translate between the
 * two.
 */
#include "runtime/text.h"

#include <cassert>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string format_number(const char* format, double d) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, d);
  return buffer;
}

// Case conversion of the "C" locale: only the ASCII letters change.
char lower_char(char c) {
  return lower_ascii(c);
}
char upper_char(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

int sign(int n) {
  return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

}  // namespace

text::text(const char* s) : chars_(s ? s : "") {}

text::text(std::string_view bytes) {
  size_t nul = bytes.find('\0');
  chars_.assign(bytes.substr(0, nul));
}

text::text(std::string&& s) : chars_(std::move(s)) {
  const size_t nul = chars_.find('\0');
  if (nul != std::string::npos) chars_.resize(nul);
}

text::text(int32_t n) : chars_(std::to_string(n)) {}

text::text(uint32_t n) : chars_(std::to_string(n)) {}

// `%g` keeps six significant digits, so 1234567.0 becomes "1.23457e+06". The `int64_t` constructor
// comes through here too and rounds large values the same way.
text::text(double d) : chars_(format_number("%g", d)) {}

text::text(char c) {
  if (c != '\0') chars_.assign(1, c);
}

text::text(bool b) {
  if (b) chars_ = "1";
}

int32_t text::find(const text& needle, int32_t start) const {
  if (start < 0 || start > length()) return -1;
  size_t at = chars_.find(needle.chars_, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int32_t>(at);
}

size_t find_nocase(std::string_view haystack, std::string_view needle, size_t start) {
  const size_t n = needle.size();
  // The order of these checks matters: a start past the end finds nothing even for an empty
  // needle, and a needle longer than the haystack must be gone before its size is subtracted
  // below, where the unsigned difference would wrap.
  if (start > haystack.size()) return std::string_view::npos;
  if (n == 0) return start;
  if (n > haystack.size()) return std::string_view::npos;
  // Look for either case of the needle's first byte with memchr, then compare the rest. Each
  // case keeps its next occurrence and is searched again only once it has been passed, so the
  // scan never goes over the same bytes twice.
  const char first_lower = lower_char(needle[0]);
  const char first_upper = upper_char(first_lower);
  const char* base = haystack.data();
  // With 5 bytes of haystack and 2 of needle the starts are 0 to 3 and `end` is `base + 4`. A hit
  // before `end` has n bytes left, so the comparison loop needs no bounds check.
  const char* end = base + (haystack.size() - n) + 1;  // one past the last possible start
  const auto next = [end](const char* from, char c) {
    return from < end
               ? static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(end - from)))
               : nullptr;
  };
  const char* from = base + start;
  const char* lower_hit = next(from, first_lower);
  const char* upper_hit = first_upper == first_lower ? nullptr : next(from, first_upper);
  for (;;) {
    // Takes the nearer of the two occurrences, or the one that is left; both null means no start
    // remains. For "ab" in "aXbAB" the hits are 0 and 3: 0 fails on the X, no further "a" is
    // found, and 3 matches.
    const char* hit = !upper_hit || (lower_hit && lower_hit < upper_hit) ? lower_hit : upper_hit;
    if (!hit) return std::string_view::npos;
    size_t k = 1;
    while (k < n && lower_char(hit[k]) == lower_char(needle[k])) ++k;
    if (k == n) return static_cast<size_t>(hit - base);
    if (hit == lower_hit)
      lower_hit = next(hit + 1, first_lower);
    else
      upper_hit = next(hit + 1, first_upper);
  }
}

int32_t text::find_nocase(const text& needle, int32_t start) const {
  if (start < 0) return -1;
  size_t at = ::find_nocase(view(), needle.view(), static_cast<size_t>(start));
  return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t text::to_int() const {
  return std::atoi(chars_.c_str());
}

double text::to_real() const {
  return chars_.empty() ? 0.0 : std::atof(chars_.c_str());
}

bool text::is_number() const {
  bool seen_e = false;
  for (size_t i = 0; i < chars_.size(); ++i) {
    char c = chars_[i];
    if (c >= '0' && c <= '9') continue;
    if (c == 'e' && !seen_e && i != 0) {
      seen_e = true;
      continue;
    }
    return false;
  }
  return true;
}

bool text::truth() const {
  if (chars_.empty()) return false;
  return !is_number() || to_real() != 0.0;
}

int text::compare(const text& other) const {
  // Equal length is required, so "1e2" equals "100", but "007" and "7" go to the byte comparison
  // and differ.
  if (length() == other.length() && is_number() && other.is_number()) {
    double a = std::atof(chars_.c_str());
    double b = std::atof(other.chars_.c_str());
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  return sign(std::strcmp(chars_.c_str(), other.chars_.c_str()));
}

text text::slice(int32_t start, int32_t end, bool inclusive) const {
  const int32_t size = length();
  if (size == 0) return text();
  if (start == 0 && end == 0) return text();
  // An exclusive end becomes an inclusive one before negative ends are resolved: -1 on "abcdef"
  // turns into -2, then 4, giving "abcde" from start 0. An end of 0 is left alone, since -1 would
  // mean the last byte.
  if (!inclusive && end != 0) end -= 1;
  if (start < 0) start = std::max(start + size, 0);
  if (start >= size) return text();
  if (end < 0) end = std::max(end + size, 0);
  if (end >= size) end = size - 1;
  int32_t count = end - start + 1;
  if (count <= 0) return text();
  text result;
  result.chars_ = chars_.substr(static_cast<size_t>(start), static_cast<size_t>(count));
  return result;
}

text text::char_at(int32_t i) const {
  if (i < 0 || i >= length()) return text();
  return text(chars_[static_cast<size_t>(i)]);
}

void lower_ascii_into(char* out, std::string_view in) {
  for (size_t i = 0; i < in.size(); ++i) out[i] = lower_ascii(in[i]);
}

text text::lower() const {
  text result = *this;
  lower_ascii_into(result.chars_.data(), chars_);
  return result;
}

text text::upper() const {
  text result = *this;
  for (char& c : result.chars_) c = upper_char(c);
  return result;
}

text text::ltrim() const {
  size_t b = 0;
  while (b < chars_.size() && is_trim_space(chars_[b])) ++b;
  text result;
  result.chars_ = chars_.substr(b);
  return result;
}

text text::rtrim() const {
  size_t e = chars_.size();
  while (e > 0 && is_trim_space(chars_[e - 1])) --e;
  text result;
  result.chars_ = chars_.substr(0, e);
  return result;
}

text text::trim() const {
  return text(trim_view(chars_));
}

text text::repeat(int32_t n) const {
  text result;
  if (n <= 0) return result;
  result.chars_.reserve(chars_.size() * static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) result.chars_ += chars_;
  return result;
}

text& text::operator+=(const text& t) {
  chars_ += t.chars_;
  return *this;
}

text& text::operator+=(const char* s) {
  if (s) chars_ += s;
  return *this;
}

void text::set_char(int32_t i, const text& t) {
  // Without the check for an empty `t`, the assignment below would store its terminating NUL
  // inside the text.
  if (t.is_empty() || i < 0) return;
  if (i < length())
    chars_[static_cast<size_t>(i)] = t.chars_[0];
  else
    chars_ += t.chars_;
}

void text::replace_range(int32_t start, int32_t end, const char* data, bool inclusive) {
  const char* inserted = data ? data : "";
  if (chars_.empty()) {
    chars_ = inserted;
    return;
  }
  const int32_t size = length();
  // Unlike in `slice`, an exclusive end of 0 is lowered as well: on "abcd" it becomes -1 and then
  // 3, so a start of 2 replaces the last two bytes.
  if (!inclusive) end -= 1;
  if (end < 0) {
    end += size;
    if (end < 0) return;
  }
  if (end >= size) end = size - 1;
  if (start < 0) start = std::max(start + size, 0);
  // `end + 1 == start` passes and makes the replaced range empty, which inserts: 1..0 on "abc"
  // with "X" gives "aXbc". Because `end` was clamped first, a start beyond the length leaves here,
  // and only a start equal to it can append.
  if (end + 1 < start) return;
  if (start >= size) {
    chars_ += inserted;
    return;
  }
  chars_.replace(static_cast<size_t>(start), static_cast<size_t>(end + 1 - start), inserted);
}

text operator+(const text& a, const text& b) {
  text result = a;
  result += b;
  return result;
}

text operator+(const text& a, const char* b) {
  text result = a;
  result += b;
  return result;
}

text operator+(const char* a, const text& b) {
  return text(a) + b;
}

bool operator==(const text& a, const text& b) {
  return a.compare(b) == 0;
}
bool operator==(const text& a, const char* b) {
  return a.compare(text(b)) == 0;
}
bool operator<(const text& a, const text& b) {
  return a.compare(b) < 0;
}
bool operator<=(const text& a, const text& b) {
  return a.compare(b) <= 0;
}
bool operator>(const text& a, const text& b) {
  return a.compare(b) > 0;
}
bool operator>=(const text& a, const text& b) {
  return a.compare(b) >= 0;
}
bool operator<(const text& a, const char* b) {
  return a < text(b);
}
bool operator<=(const text& a, const char* b) {
  return a <= text(b);
}
bool operator>(const text& a, const char* b) {
  return a > text(b);
}
bool operator>=(const text& a, const char* b) {
  return a >= text(b);
}

bool operator==(const text& t, double n) {
  return t.is_number() && t.to_real() == n;
}
bool operator==(const text& t, bool b) {
  return t.truth() == b;
}

std::ostream& operator<<(std::ostream& out, const text& t) {
  return out << t.str();
}

size_t find_any_of(std::string_view haystack, std::string_view bytes, size_t start) {
  // One flag for each byte value makes the cost per haystack byte independent of how many bytes
  // are wanted. The cast to unsigned keeps bytes above 127 from giving a negative index.
  bool wanted[256] = {};
  for (char c : bytes) wanted[static_cast<unsigned char>(c)] = true;
  for (size_t i = start; i < haystack.size(); ++i)
    if (wanted[static_cast<unsigned char>(haystack[i])]) return i;
  return std::string_view::npos;
}

bool text_in(const text& needle, const text& haystack) {
  return haystack.contains(needle);
}

text plural_suffix(int32_t n) {
  return n > 1 ? text("s") : text();
}

std::string with_separators(std::string_view path, char separator) {
  const auto is_separator = [](char c) { return c == '/' || c == '\\'; };
  std::string result;
  result.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    // Only the second of two different separators is dropped, so a doubled one, as in front of a
    // server name, stays doubled.
    const bool joint =
        i > 0 && is_separator(path[i]) && is_separator(path[i - 1]) && path[i] != path[i - 1];
    if (!joint) result += is_separator(path[i]) ? separator : path[i];
  }
  return result;
}

size_t utf8_length(std::string_view s, size_t at) {
  assert(at < s.size());
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char first = byte(at);
  if (first < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and F5 upwards only code points that are too large,
  // so they get 0 like the continuation bytes.
  const size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                        : first >= 0xE0 && first <= 0xEF ? 3
                        : first >= 0xF0 && first <= 0xF4 ? 4
                                                         : 0;
  if (length == 0 || at + length > s.size()) return 0;
  // The range of the second byte, narrower after E0, ED, F0 and F4: overlong forms, surrogates
  // and code points above U+10FFFF are not UTF-8.
  const unsigned char low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
  const unsigned char high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (!is_utf8_continuation(s[at + i])) return 0;
  return length;
}

void utf8_append(char32_t c, std::string& out) {
  assert(c <= 0x10FFFF);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC gives E2 82 AC: its top 4 bits, 2, go into the first byte, and then 6 bits each, 02
    // and 2C, into the others.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::pair<uint32_t, size_t> utf8_decode(std::string_view s, size_t at) {
  const size_t length = utf8_length(s, at);
  if (length <= 1) return {static_cast<unsigned char>(s[at]), length};
  // The mask keeps the payload bits of the first byte: 1F, 0F and 07 for lengths 2, 3 and 4. For
  // E2 82 AC the point grows from 2 to 82 to 20AC, in hexadecimal.
  uint32_t point = static_cast<unsigned char>(s[at]) & (0x7F >> length);
  for (size_t i = 1; i < length; ++i)
    point = point << 6 | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  return {point, length};
}
