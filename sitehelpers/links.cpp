#include "links.h"

#include <string>

#include "files.h"
#include "platform.h"

namespace {

// Appends one line of the page, cut at a NUL byte as a loaded line is, without its trailing
// white space and lowered.
void appendPageLine(std::string& page, std::string_view line) {
  line = line.substr(0, line.find('\0'));
  size_t end = line.size();
  while (end > 0 && is_trim_space(line[end - 1])) --end;
  const size_t at = page.size();
  page.resize(at + end);
  lower_ascii_into(page.data() + at, line.substr(0, end));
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
    appendPageLine(page, lines.value_at(i).to_text().view());
  return text(page);
}

text pageTextOfBytes(std::string_view bytes) {
  std::string page;
  page.reserve(bytes.size());
  for_each_line_piece(bytes, [&page](std::string_view piece) { appendPageLine(page, piece); });
  return text(page);
}

array scanLinks(const text& page_text) {
  array links;
  int32_t position = 0;
  // Once no "href=" follows the search position, none follows any later position either.
  bool href_left = true;
  for (;;) {
    int32_t match = href_left ? page_text.find("href=", position) : -1;
    if (match == -1) {
      href_left = false;
      match = page_text.find("src=", position);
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
  size_t end = s.find_first_of("'\">", pos);
  if (end == std::string::npos) end = s.size();
  if (pos > s.size()) pos = s.size();
  return text(std::string_view(s).substr(pos, end - pos)).lower().trim();
}
