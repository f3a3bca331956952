#include "head_metas.h"

#include "files.h"

array head_metas(const char* path) {
  return head_metas_of_lines(load_lines(path));
}

namespace {

// The head's lines, trimmed and joined with one blank where a line ended: a line break inside a
// tag is white space, so a content written over several lines keeps its words apart, while the
// pieces of a line too long for one read are joined as they stood.
text head_text(const std::vector<std::string_view>& lines) {
  std::string head;
  bool in_head = false;
  bool line_ended = false;
  for (std::string_view line : lines) {
    if (!in_head) {
      const size_t c = find_nocase(line, "<head>");
      if (c == std::string_view::npos) continue;
      line.remove_prefix(c + 6);
      in_head = true;
    }
    const size_t c = find_nocase(line, "</head>");
    const std::string_view piece =
        c != std::string_view::npos ? line.substr(0, c) : trim_view(line);
    if (line_ended && !head.empty() && !piece.empty()) head += ' ';
    head += piece;
    if (c != std::string_view::npos) break;
    line_ended = line.ends_with('\n') || (line_ended && piece.empty());
  }
  return text(head);
}

}  // namespace

array head_metas_of_lines(const array& lines) {
  std::vector<std::string_view> views;
  views.reserve(static_cast<size_t>(lines.size()));
  for (int32_t i = 0; i < lines.size(); ++i) views.push_back(lines.value_at(i).as_text().view());
  return head_metas_of_lines(views);
}

array head_metas_of_lines(const std::vector<std::string_view>& lines) {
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
  size_t end = find_any_of(s, "'\">", begin);
  if (end == std::string::npos) end = s.size();
  return text(std::string_view(s).substr(begin, end - begin));
}
