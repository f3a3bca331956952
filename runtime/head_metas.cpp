#include "runtime/head_metas.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "runtime/files.h"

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

// The first mark `wanted` of the page at or after `from`; none when the page holds no more.
markup_scan::found find_mark(markup_scan& scan, size_t from, mark wanted) {
  markup_scan::found f = scan.next(from);
  while (f.what != mark::none && f.what != wanted) f = scan.next(f.end);
  return f;
}

// The head's lines, trimmed and joined with a line feed where a line ended (a line break inside
// a tag is white space, so a content written over several lines keeps its words apart). The
// text before "</head>" on its line is kept untrimmed.
std::string head_text(std::string_view page) {
  markup_scan scan(page);
  const markup_scan::found start = find_mark(scan, 0, mark::head_start);
  if (start.what == mark::none) return std::string();
  const markup_scan::found end = find_mark(scan, start.end, mark::head_end);
  std::string head;
  for (size_t from = start.end; from < end.at;) {
    const size_t newline = page.find('\n', from);
    const bool last = newline == std::string_view::npos || newline >= end.at;
    const std::string_view line = page.substr(from, (last ? end.at : newline + 1) - from);
    const std::string_view piece = last && end.what == mark::head_end ? line : trim_view(line);
    if (!head.empty() && !piece.empty()) head += '\n';
    head += piece;
    from += line.size();
  }
  return head;
}

// The metas of the head text.
array metas_of_head(const std::string& head) {
  array result;
  markup_scan scan(head, true);
  for (markup_scan::found f = scan.next(0); f.what != mark::none; f = scan.next(f.end)) {
    if (f.what != mark::meta_start) continue;
    const markup_scan::found close = scan.next(f.end);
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

// The page's bytes, each line cut at its first NUL byte, as a line_reader gives them.
std::string cut_at_nul(std::string_view bytes) {
  std::string page;
  line_reader lines(bytes);
  for (std::string_view line; lines.next(line);) page += line;
  return page;
}

}  // namespace

array head_metas_of_lines(const array& lines) {
#ifndef NDEBUG
  for (int32_t i = 0; i < lines.size(); ++i) assert(lines.value_at(i).is(kind::text));
#endif
  return head_metas_of_bytes(lines.join("").view());
}

array head_metas_of_bytes(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos)
    return metas_of_head(head_text(cut_at_nul(bytes)));
  return metas_of_head(head_text(bytes));
}

text attribute_value(const text& tag, const text& name) {
  int32_t at = tag.find_nocase(name);
  if (at == -1) return text();
  const std::string_view s = tag.view();
  size_t begin = static_cast<size_t>(at + name.length());
  char quote = 0;  // the first quote skipped, which opened the value
  while (begin < s.size() &&
         (s[begin] == ' ' || s[begin] == '=' || s[begin] == '\'' || s[begin] == '"')) {
    if (quote == 0 && s[begin] != ' ' && s[begin] != '=') quote = s[begin];
    ++begin;
  }
  // A quoted value holds the other quote and any ">" before its closing quote, but not the ">"
  // that ends the tag.
  const std::string_view value_text = quote && s.ends_with('>') ? s.substr(0, s.size() - 1) : s;
  const char* const ends = quote == '"' ? "\"" : quote == '\'' ? "'" : "'\">";
  size_t end = find_any_of(value_text, ends, begin);
  // A quote left open (only a broken tag has one) ends at any quote, so it holds no other value.
  if (end == std::string::npos && quote) end = find_any_of(value_text, "'\"", begin);
  if (end == std::string::npos) end = value_text.size();
  return text(s.substr(begin, end - begin));
}

namespace {

// The elements whose text holds no markup, by their start and end tags.
struct RawTextElement {
  std::string_view start;
  const char* end;
};
constexpr RawTextElement kRawTextElements[] = {
    {"<script", "</script"}, {"<style", "</style"}, {"<title", "</title"}};

}  // namespace

bool markup_scan::enter_unmarked(std::string_view s, size_t& at) {
  if (s.compare(at, 4, "<!--") == 0) {
    where_ = where::comment;
    at += 2;  // "<!-->" is a whole (empty) comment
    return true;
  }
  for (const RawTextElement& element : kRawTextElements) {
    const size_t n = element.start.size();
    if (!holds_nocase(s, at, element.start)) continue;
    if (at + n < s.size() && !is_tag_space(s[at + n]) && s[at + n] != '>' && s[at + n] != '/')
      continue;  // a longer name, such as <scripts>
    where_ = where::raw_text;
    raw_end_ = element.end;
    at += n;
    return true;
  }
  return false;
}

size_t markup_scan::closing_quote(std::string_view s, size_t at) {
  const char quote = s[at];
  const size_t close = page_.find(quote, at + 1);
  if (close != npos &&
      (close + 1 == page_.size() || is_tag_space(page_[close + 1]) || page_[close + 1] == '>' ||
       page_[close + 1] == '/') &&
      head_ends_after(close))
    return close;
  const size_t on_line = s.find_first_of(quote == '"' ? "\"<\n" : "'<\n", at + 1);
  return on_line != std::string_view::npos && s[on_line] == quote ? on_line
                                                                  : std::string_view::npos;
}

bool markup_scan::head_ends_after(size_t at) {
  if (head_only_ || (head_end_ != npos && head_end_ > at)) return true;
  if (no_head_end_from_ > at) {
    const size_t found = find_nocase(page_, "</head>", at + 1);
    if (found != npos) {
      head_end_ = found;
      return true;
    }
    no_head_end_from_ = at;
  }
  if (page_has_head_end_ == unknown)
    page_has_head_end_ = head_end_ != npos || find_nocase(page_, "</head>") != npos ? yes : no;
  return page_has_head_end_ == no;
}

markup_scan::found markup_scan::next(size_t from, size_t end) {
  const std::string_view s = page_.substr(0, end);
  size_t i = from;
  while (i < s.size()) {
    switch (where_) {
      case where::text:
        i = s.find('<', i);
        if (i == std::string_view::npos) return {mark::none, s.size(), s.size()};
        if (enter_unmarked(s, i)) break;
        if (holds_nocase(s, i, "<meta")) {
          where_ = where::tag;
          return {mark::meta_start, i, i + 5};
        }
        if (holds_nocase(s, i, "<head>")) return {mark::head_start, i, i + 6};
        if (holds_nocase(s, i, "</head>")) return {mark::head_end, i, i + 7};
        ++i;
        break;
      case where::comment:
      case where::raw_text: {
        const size_t close =
            where_ == where::comment ? s.find("-->", i) : find_nocase(s, raw_end_, i);
        if (close == std::string_view::npos) return {mark::none, s.size(), s.size()};
        i = close + (where_ == where::comment ? 3 : std::char_traits<char>::length(raw_end_));
        where_ = where::text;
        break;
      }
      case where::quoted:
        if (quote_end_ >= s.size()) return {mark::none, s.size(), s.size()};
        where_ = where::tag;
        i = quote_end_ + 1;
        break;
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
          quote_end_ = closing_quote(s, i);
          where_ = quote_end_ == std::string_view::npos ? where::unquoted : where::quoted;
          met_open_quote_ = met_open_quote_ || where_ == where::unquoted;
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
