#include "links.h"

#include <cstring>
#include <string>
#include <utility>

#include "files.h"
#include "platform.h"

namespace {

// Appends one line of the page, cut at a NUL byte as a loaded line is (when the page holds
// one), without its trailing white space. The page text is lowered once it is whole.
void appendPageLine(std::string& page, std::string_view line, bool cut_at_nul) {
  if (cut_at_nul) line = line.substr(0, line.find('\0'));
  size_t end = line.size();
  while (end > 0 && is_trim_space(line[end - 1])) --end;
  page.append(line.substr(0, end));
}

text loweredPage(std::string&& page) {
  lower_ascii_into(page.data(), page);
  return text(std::move(page));
}

// The first occurrence of `needle` at or after `from`, or -1. Links are looked for over whole
// pages, so the search jumps with memchr from one occurrence of the needle's last byte (an "=",
// rare outside tags) to the next, and compares there.
int32_t findInPage(std::string_view page, std::string_view needle, int32_t from) {
  const size_t last = needle.size() - 1;
  size_t at = static_cast<size_t>(from) + last;
  while (at < page.size()) {
    const void* hit = std::memchr(page.data() + at, needle[last], page.size() - at);
    if (!hit) break;
    at = static_cast<size_t>(static_cast<const char*>(hit) - page.data());
    if (page.substr(at - last, last) == needle.substr(0, last))
      return static_cast<int32_t>(at - last);
    ++at;
  }
  return -1;
}

}  // namespace

text readPageText(const text& page_file) {
  std::string bytes;
  if (!platform::read_file(page_file.view(), bytes)) return text();
  return pageTextOfBytes(bytes);
}

text pageTextOfLines(const array& lines) {
  std::string page;
  for (int32_t i = 0; i < lines.size(); ++i)
    appendPageLine(page, lines.value_at(i).to_text().view(), false);
  return loweredPage(std::move(page));
}

text pageTextOfBytes(std::string_view bytes) {
  std::string page;
  page.reserve(bytes.size());
  const bool cut_at_nul = bytes.find('\0') != std::string_view::npos;
  for_each_line_piece(bytes,
                      [&](std::string_view piece) { appendPageLine(page, piece, cut_at_nul); });
  return loweredPage(std::move(page));
}

array scanLinks(const text& page_text) {
  array links;
  int32_t position = 0;
  // Once no "href=" follows the search position, none follows any later position either.
  bool href_left = true;
  for (;;) {
    int32_t match = href_left ? findInPage(page_text.view(), "href=", position) : -1;
    if (match == -1) {
      href_left = false;
      match = findInPage(page_text.view(), "src=", position);
    }
    if (match == -1) break;
    position = match + 4;
    text value = readAttributeValue(page_text, position);
    if (!value.is_empty() && value.view()[0] != '#') links.push(value);
  }
  return links;
}

text readAttributeValue(const text& page_text, int32_t start) {
  const std::string& s = page_text.str();
  size_t pos = static_cast<size_t>(start);
  while (pos < s.size() && (s[pos] == '=' || s[pos] == ' ')) ++pos;
  if (pos < s.size() && (s[pos] == '"' || s[pos] == '\'')) ++pos;
  size_t end = find_any_of(s, "'\">", pos);
  if (end == std::string::npos) end = s.size();
  if (pos > s.size()) pos = s.size();
  // Trimmed first and lowered into the one new text (lowering changes no blank).
  const std::string_view value = trim_view(std::string_view(s).substr(pos, end - pos));
  std::string lowered(value.size(), '\0');
  lower_ascii_into(lowered.data(), value);
  return text(std::move(lowered));
}
