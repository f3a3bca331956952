#include "links.h"

#include <string>

#include "files.h"

text readPageText(const text& page_file) {
  return pageTextOfLines(load_lines(page_file.chars()));
}

text pageTextOfLines(const array& lines) {
  text page;
  for (int32_t i = 0; i < lines.size(); ++i) page += lines.value_at(i).to_text().rtrim().lower();
  return page;
}

array scanLinks(const text& page_text) {
  array links;
  int32_t position = 0;
  for (;;) {
    int32_t match = page_text.find("href=", position);
    if (match == -1) match = page_text.find("src=", position);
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
