#include "head_metas.h"

#include <algorithm>
#include <string>

#include "files.h"

array head_metas(const char* path) {
  return head_metas_of_lines(load_lines(path));
}

namespace {

using mark = markup_scan::mark;

// White space between the attributes of a tag.
bool is_tag_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether `s` holds `word` (lower case) at `at`, in any letter case.
bool holds_nocase(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lower_ascii(s[at + i]) != word[i]) return false;
  return true;
}

// The first mark `wanted` in `s`, read from its start; none when `s` holds no such mark.
markup_scan::found find_mark(markup_scan& scan, std::string_view s, mark wanted) {
  markup_scan::found f = scan.next(s, 0);
  while (f.what != mark::none && f.what != wanted) f = scan.next(s, f.end);
  return f;
}

// The lines of an array of texts, one at a time, as a line_reader gives those of bytes.
class array_lines {
 public:
  explicit array_lines(const array& lines) : lines_(lines) {}
  bool next(std::string_view& line) {
    if (next_ >= lines_.size()) return false;
    line = lines_.value_at(next_++).as_text().view();
    return true;
  }

 private:
  const array& lines_;
  int32_t next_ = 0;
};

// The head's lines, trimmed and joined with a line feed where a line ended (a line break inside
// a tag is white space, so a content written over several lines keeps its words apart, while
// the pieces of a line too long for one read are joined as they stood). The text before
// "</head>" on its line is kept untrimmed. `lines` gives the page's lines by next(line).
template <class Lines>
std::string head_text(Lines lines) {
  std::string head;
  markup_scan scan;
  bool in_head = false;
  bool line_ended = false;
  for (std::string_view line; lines.next(line);) {
    if (!in_head) {
      const markup_scan::found start = find_mark(scan, line, mark::head_start);
      if (start.what == mark::none) continue;
      line.remove_prefix(start.end);
      in_head = true;
    }
    const markup_scan::found end = find_mark(scan, line, mark::head_end);
    const bool head_ends = end.what == mark::head_end;
    const std::string_view piece = head_ends ? line.substr(0, end.at) : trim_view(line);
    if (line_ended && !head.empty() && !piece.empty()) head += '\n';
    head += piece;
    if (head_ends) break;
    line_ended = line.ends_with('\n') || (line_ended && piece.empty());
  }
  return head;
}

// The metas of the head text.
array metas_of_head(const std::string& head) {
  array result;
  markup_scan scan;
  for (markup_scan::found f = scan.next(head, 0); f.what != mark::none;
       f = scan.next(head, f.end)) {
    if (f.what != mark::meta_start) continue;
    const markup_scan::found close = scan.next(head, f.end);
    if (close.what == mark::none) break;  // a tag without its ">" ends the reading
    std::string tag_bytes = head.substr(f.at, close.end - f.at);
    std::replace(tag_bytes.begin(), tag_bytes.end(), '\n', ' ');
    const text tag(tag_bytes);
    const text name = attribute_value(tag, "name");
    if (!name.is_empty()) result.at(name) = attribute_value(tag, "content");
    f = close;
  }
  return result;
}

}  // namespace

array head_metas_of_lines(const array& lines) {
  return metas_of_head(head_text(array_lines(lines)));
}

array head_metas_of_bytes(std::string_view bytes) {
  return metas_of_head(head_text(line_reader(bytes)));
}

text attribute_value(const text& tag, const text& name) {
  int32_t at = tag.find_nocase(name);
  if (at == -1) return text();
  const std::string_view s = tag.view();
  size_t begin = static_cast<size_t>(at + name.length());
  bool quoted = false;
  while (begin < s.size() &&
         (s[begin] == ' ' || s[begin] == '=' || s[begin] == '\'' || s[begin] == '"')) {
    quoted = quoted || s[begin] == '\'' || s[begin] == '"';
    ++begin;
  }
  // A quoted value holds any ">" before its closing quote, but not the one that ends the tag.
  const std::string_view value_text = quoted && s.ends_with('>') ? s.substr(0, s.size() - 1) : s;
  size_t end = find_any_of(value_text, quoted ? "'\"" : "'\">", begin);
  if (end == std::string::npos) end = value_text.size();
  return text(s.substr(begin, end - begin));
}

markup_scan::found markup_scan::next(std::string_view s, size_t from) {
  size_t i = from;
  while (i < s.size()) {
    switch (where_) {
      case where::text:
        i = s.find('<', i);
        if (i == std::string_view::npos) return {mark::none, s.size(), s.size()};
        if (s.compare(i, 4, "<!--") == 0) {
          where_ = where::comment;
          i += 2;  // "<!-->" is a whole (empty) comment
        } else if (holds_nocase(s, i, "<script") && (i + 7 == s.size() || is_tag_space(s[i + 7]) ||
                                                     s[i + 7] == '>' || s[i + 7] == '/')) {
          where_ = where::script;
          i += 7;
        } else if (holds_nocase(s, i, "<meta")) {
          where_ = where::tag;
          return {mark::meta_start, i, i + 5};
        } else if (holds_nocase(s, i, "<head>")) {
          return {mark::head_start, i, i + 6};
        } else if (holds_nocase(s, i, "</head>")) {
          return {mark::head_end, i, i + 7};
        } else {
          ++i;
        }
        break;
      case where::comment: {
        const size_t close = s.find("-->", i);
        if (close == std::string_view::npos) return {mark::none, s.size(), s.size()};
        where_ = where::text;
        i = close + 3;
        break;
      }
      case where::script: {
        const size_t close = find_nocase(s, "</script", i);
        if (close == std::string_view::npos) return {mark::none, s.size(), s.size()};
        where_ = where::text;
        i = close + 8;
        break;
      }
      case where::tag:
      case where::value:
      case where::unquoted: {
        const char c = s[i];
        if (c == '>') {
          where_ = where::text;
          return {mark::tag_end, i, i + 1};
        }
        if (where_ == where::tag) {
          if (c == '=') where_ = where::value;
        } else if (where_ == where::unquoted) {
          if (is_tag_space(c)) where_ = where::tag;
        } else if (c == '"' || c == '\'') {
          const size_t close = s.find_first_of(c == '"' ? "\"<\n" : "'<\n", i + 1);
          if (close != std::string_view::npos && s[close] == c) {
            where_ = where::tag;
            i = close;
          } else {
            where_ = where::unquoted;
          }
        } else if (!is_tag_space(c)) {
          where_ = where::unquoted;
        }
        ++i;
        break;
      }
    }
  }
  return {mark::none, s.size(), s.size()};
}
