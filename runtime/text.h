// text: the byte string that the tools handle page contents, paths and report lines with.
//
// A text never holds a NUL byte (every constructor stops at the first one). Positions are 0-based
// byte indices; negative positions count from the end where an operation says so, and
// out-of-range positions are clamped or give the empty text rather than failing. "Not found" is -1.
// Case conversion follows the "C" locale: only ASCII letters change.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class text {
 public:
  text() = default;
  text(const char* s);
  text(const std::string& s) : text(std::string_view(s)) {}
  // Takes the bytes over without a copy (up to the first NUL, if any).
  text(std::string&& s);
  text(int32_t n);
  text(uint32_t n);
  text(int64_t n) : text(static_cast<double>(n)) {}
  text(double d);
  text(char c);
  text(bool b);

  // The bytes of `bytes` up to its first NUL, if any.
  explicit text(std::string_view bytes);

  int32_t length() const { return static_cast<int32_t>(chars_.size()); }
  bool is_empty() const { return chars_.empty(); }

  // First index i >= start where `needle` occurs, or -1. The empty needle is found at start
  // whenever start <= length.
  int32_t find(const text& needle, int32_t start = 0) const;
  // As find, comparing ASCII letters without regard to case.
  int32_t find_nocase(const text& needle, int32_t start = 0) const;
  bool contains(const text& needle) const { return find(needle, 0) != -1; }

  int32_t to_int() const;
  double to_real() const;
  // Digits, with at most one lower-case 'e' that is not the first character; "" is a number form.
  bool is_number() const;
  // Not empty and, for a number form, not of value 0.
  bool truth() const;
  // -1, 0 or 1: two number forms of equal length compare by value, all else by bytes.
  int compare(const text& other) const;

  // NUL-terminated view for C library calls; valid until the text changes.
  const char* chars() const { return chars_.c_str(); }
  std::string_view view() const { return chars_; }
  const std::string& str() const { return chars_; }

  text slice(int32_t start, int32_t end, bool inclusive) const;
  text char_at(int32_t i) const;
  text lower() const;
  text upper() const;
  text trim() const;
  text ltrim() const;
  text rtrim() const;
  text repeat(int32_t n) const;

  text& operator+=(const text& t);
  text& operator+=(const char* s);
  text& append(const text& t) { return *this += t; }

  // Replaces the character at i by the first character of t, or appends t when i >= length.
  void set_char(int32_t i, const text& t);
  void replace_range(int32_t start, int32_t end, const char* data, bool inclusive);

 private:
  std::string chars_;
};

text operator+(const text& a, const text& b);
text operator+(const text& a, const char* b);
text operator+(const char* a, const text& b);

bool operator==(const text& a, const text& b);
bool operator==(const text& a, const char* b);
bool operator<(const text& a, const text& b);
bool operator<=(const text& a, const text& b);
bool operator>(const text& a, const text& b);
bool operator>=(const text& a, const text& b);
bool operator<(const text& a, const char* b);
bool operator<=(const text& a, const char* b);
bool operator>(const text& a, const char* b);
bool operator>=(const text& a, const char* b);

// A text equals a number when it is a number form of that value.
bool operator==(const text& t, double n);
inline bool operator==(const text& t, int n) {
  return t == static_cast<double>(n);
}
// A text equals a boolean when its truth value is that boolean.
bool operator==(const text& t, bool b);

std::ostream& operator<<(std::ostream& out, const text& t);

// Whether `byte` continues a UTF-8 character rather than starting one.
inline bool is_utf8_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character that starts at `at` in `s` (1 for an ASCII byte),
// or 0 when the bytes there are none: a continuation byte, an overlong form, a surrogate, a code
// point above U+10FFFF or a character cut short. REQUIRES: at < s.size().
size_t utf8_length(std::string_view s, size_t at);

// The code point of the well-formed UTF-8 character that starts at `at` in `s`, and its length as
// utf8_length gives it; for length 0 the point is the value of the byte at `at`.
// REQUIRES: at < s.size().
std::pair<uint32_t, size_t> utf8_decode(std::string_view s, size_t at);
// Appends the UTF-8 bytes of the code point `c` to `out`. REQUIRES: c <= 0x10FFFF.
void utf8_append(char32_t c, std::string& out);

// `path` with `separator` between its parts: each "/" and "\" becomes it, and the joint of a
// folder written with one and a name with the other ("\/" or "/\", as joining "c:\site\" and
// "/index.html" gives) becomes one.
std::string with_separators(std::string_view path, char separator);

// The first position at or after `start` where `needle` occurs in `haystack`, comparing ASCII
// letters without regard to case; npos when there is none. Linear in the haystack.
size_t find_nocase(std::string_view haystack, std::string_view needle, size_t start = 0);

// The first position at or after `start` of any of `bytes` in `haystack`, or npos: as
// std::string_view::find_first_of, in one pass over the haystack.
size_t find_any_of(std::string_view haystack, std::string_view bytes, size_t start = 0);

// True when `haystack` contains `needle`.
bool text_in(const text& needle, const text& haystack);
// "s" when n > 1, otherwise the empty text.
text plural_suffix(int32_t n);

// Lower case of the "C" locale: only the ASCII letters change.
inline char lower_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
// Writes `in` lowered as by lower_ascii to `out` (in.size() bytes).
void lower_ascii_into(char* out, std::string_view in);

// Whitespace of trim: tab, line feed, vertical tab, carriage return and space (not form feed).
inline bool is_trim_space(char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\r' || c == ' ';
}

// The bytes of `s` without the whitespace of trim at either end, as text::trim cuts them.
inline std::string_view trim_view(std::string_view s) {
  while (!s.empty() && is_trim_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_trim_space(s.back())) s.remove_suffix(1);
  return s;
}

template <>
struct std::hash<text> {
  size_t operator()(const text& t) const noexcept { return std::hash<std::string>()(t.str()); }
};
