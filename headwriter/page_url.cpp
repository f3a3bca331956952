/*
 * Checks a site's address and joins page paths to it. resolvedUrl splits the base into an origin,
 * copied unchanged, and a folder path; it appends the encoded page path to the folder, then
 * resolves the parts of the whole. It relies on isSiteUrl having accepted the base.
 */
#include "headwriter/page_url.h"

#include <vector>

#include "runtime/text.h"

namespace {

// The length of the scheme and "//" that begin an address of a site, or 0.
size_t schemeLength(std::string_view value) {
  for (std::string_view scheme : {"http://", "https://"})
    if (value.size() >= scheme.size() && find_nocase(value.substr(0, scheme.size()), scheme) == 0)
      return scheme.size();
  return 0;
}

// Whether an address may hold the byte as it stands in a path: unreserved, a sub-delimiter, ":",
// "@" or "/".
bool standsAsItIs(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~!$&'()*+,;=:@/").find(c) != std::string_view::npos;
}

std::string percentEncoded(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (char c : path) {
    // This comes before the test below, which would otherwise turn a backslash into %5C and leave
    // the parts unsplit.
    if (c == '\\') c = '/';
    if (standsAsItIs(c)) {
      result += c;
      continue;
    }
    // Unsigned, so that the shift gives an index from 0 to 15: byte C3 gives 12 and 3, hence
    // "%C3".
    const unsigned char byte = static_cast<unsigned char>(c);
    result += '%';
    result += kHex[byte >> 4];
    result += kHex[byte & 0xF];
  }
  return result;
}

}  // namespace

bool isSiteUrl(std::string_view value) {
  const size_t scheme = schemeLength(value);
  if (scheme == 0) return false;
  // Without a "/" after the scheme the count is huge and substr stops at the end of the value.
  const std::string_view host = value.substr(scheme, value.find('/', scheme) - scheme);
  return !host.empty() && find_any_of(host, " \t\r\n\"'<>\\?#") == std::string_view::npos;
}

std::string resolvedUrl(std::string_view base, std::string_view path) {
  // The search starts after the scheme, whose own slashes would otherwise end the origin.
  const size_t path_start = base.find('/', schemeLength(base));
  const std::string_view origin = base.substr(0, path_start);
  std::string joined(path_start == std::string_view::npos ? "/" : base.substr(path_start));
  if (joined.back() != '/') joined += '/';
  joined += percentEncoded(path);
  // The parts, "." and ".." resolved; a last "." or ".." leaves the folder it names.
  std::vector<std::string_view> parts;
  // The parts are views into joined, which must not change from here on.
  const std::string_view all(joined);
  bool folder = false;
  // An index equal to the size is allowed: it yields the empty last part that marks a final "/".
  for (size_t at = 1; at <= all.size();) {
    size_t end = all.find('/', at);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view part = all.substr(at, end - at);
    folder = part == "." || part == ".." || (part.empty() && end == all.size());
    if (part == "..") {
      // With no part left, ".." does nothing: "/docs/../../../a.html" ends as "/a.html".
      if (!parts.empty()) parts.pop_back();
    } else if (part != "." && !(part.empty() && end == all.size())) {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string url(origin);
  for (std::string_view part : parts) url += "/" + std::string(part);
  if (parts.empty() || folder) url += '/';
  return url;
}
