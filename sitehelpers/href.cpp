/*
 * Swaps the few bytes that would break a link line for character references; the two public
 * functions share one helper and differ only in whether "<" is among those bytes.
 */
#include "sitehelpers/href.h"

namespace {

const char* reference(char c) {
  switch (c) {
    case '"':
      return "&quot;";
    case '\n':
      return "&#10;";
    case '\r':
      return "&#13;";
    // Serves "<" and any byte without a case, so a byte added to a caller's `special` needs its
    // own case first.
    default:
      return "&lt;";
  }
}

// `name` with each byte of `special` written as its character reference.
std::string withReferences(std::string_view name, std::string_view special) {
  if (name.find_first_of(special) == std::string_view::npos) return std::string(name);
  std::string result;
  for (const char c : name) {
    if (special.find(c) == std::string_view::npos)
      result += c;
    else
      result += reference(c);
  }
  return result;
}

}  // namespace

std::string hrefValue(std::string_view name) {
  return withReferences(name, "\"\r\n");
}

std::string linkText(std::string_view name) {
  return withReferences(name, "\"\r\n<");
}
