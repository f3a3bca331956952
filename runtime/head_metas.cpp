#include "head_metas.h"

#include "files.h"

array head_metas(const char* path) {
  return head_metas_of_lines(load_lines(path));
}

namespace {

// The head's lines, trimmed and joined with one blank where a line ended: a line break inside a
// tag is white space, so a content written over several lines keeps its words apart, while the
// pieces of a line too long for one read are joined as they stood.
text head_text(const array& lines) {
  std::string head;
  bool in_head = false;
  bool line_ended = false;
  for (int32_t i = 0; i < lines.size(); ++i) {
    text line = lines.value_at(i).to_text();
    if (!in_head) {
      int32_t c = line.find_nocase("<head>");
      if (c == -1) continue;
      line = line.slice(c + 6, -1, true);
      in_head = true;
    }
    const int32_t c = line.find_nocase("</head>");
    const text piece = c != -1 ? line.slice(0, c, false) : line.trim();
    if (line_ended && !head.empty() && !piece.is_empty()) head += ' ';
    head += piece.str();
    if (c != -1) break;
    line_ended = line.view().ends_with('\n') || (line_ended && piece.is_empty());
  }
  return text(head);
}

}  // namespace

array head_metas_of_lines(const array& lines) {
  const text head = head_text(lines);
  array result;
  int32_t pos = 0;
  for (;;) {
    int32_t d = head.find_nocase("<meta", pos);
    if (d == -1) break;
    int32_t e = head.find(">", d + 5);
    if (e == -1) break;
    const text tag = head.slice(d, e, true);
    const text name = attribute_value(tag, "name");
    if (!name.is_empty()) result.at(name) = attribute_value(tag, "content");
    pos = e;
  }
  return result;
}

text attribute_value(const text& tag, const text& name) {
  int32_t at = tag.find_nocase(name);
  if (at == -1) return text();
  const std::string& s = tag.str();
  size_t begin = static_cast<size_t>(at + name.length());
  while (begin < s.size() &&
         (s[begin] == ' ' || s[begin] == '=' || s[begin] == '\'' || s[begin] == '"'))
    ++begin;
  size_t end = s.find_first_of("'\">", begin);
  if (end == std::string::npos) end = s.size();
  return text(std::string_view(s).substr(begin, end - begin));
}
