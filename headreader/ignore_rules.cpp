#include "headreader/ignore_rules.h"

namespace {

// Whether the set that opens with the "[" at `open` holds `c`; `next` is set after its "]". False,
// with `next` 0, when no "]" closes it.
bool setHolds(std::string_view pattern, size_t open, unsigned char c, size_t& next) {
  size_t i = open + 1;
  const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  i += negated;
  const size_t first = i;
  bool held = false;
  // The character at `at`, or the one that a "\" there makes stand for itself; `at` is moved to
  // the last byte read.
  const auto character = [&pattern](size_t& at) {
    if (pattern[at] == '\\' && at + 1 < pattern.size()) ++at;
    return static_cast<unsigned char>(pattern[at]);
  };
  for (; i < pattern.size() && (pattern[i] != ']' || i == first); ++i) {
    const unsigned char low = character(i);
    unsigned char high = low;
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      i += 2;
      high = character(i);
    }
    held = held || (c >= low && c <= high);
  }
  next = i < pattern.size() ? i + 1 : 0;
  return next != 0 && held != negated;
}

// Whether the element of the pattern at `at` (anything but "*") stands for `c`; `next` is set
// after it.
bool elementMatches(std::string_view pattern, size_t at, char c, size_t& next) {
  next = at + 1;
  switch (pattern[at]) {
    case '?':
      return true;
    case '\\':
      if (at + 1 == pattern.size()) return c == '\\';
      next = at + 2;
      return pattern[at + 1] == c;
    case '[': {
      size_t after = 0;
      const bool held = setHolds(pattern, at, static_cast<unsigned char>(c), after);
      if (after == 0) return c == '[';
      next = after;
      return held;
    }
    default:
      return pattern[at] == c;
  }
}

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
  // Each "*" takes as few characters as it can, and one more whenever what follows fails: only
  // the last "*" met ever needs to take more, so the match is one pass with one place to go back.
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;  // the pattern's position after the last "*" met
  size_t star_name = 0;                  // where in the name that "*" ends now
  while (n < name.size()) {
    size_t next = 0;
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      star_name = n;
    } else if (p < pattern.size() && elementMatches(pattern, p, name[n], next)) {
      p = next;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool IgnoreRules::matches(std::string_view name) const {
  for (const text& pattern : patterns_)
    if (matchesPattern(pattern.view(), name)) return true;
  return false;
}
