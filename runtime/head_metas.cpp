#include "runtime/head_metas.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "runtime/character_references.h"
#include "runtime/files.h"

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

// Whether `a` and `b` are the same but for the letter case of ASCII letters.
bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

// Whether a quote that stands at `close` in `s` ends a value: the end of `s`, a blank, ">" or "/"
// follows it.
bool ends_a_value(std::string_view s, size_t close) {
  return close + 1 == s.size() || is_tag_space(s[close + 1]) || s[close + 1] == '>' ||
         s[close + 1] == '/';
}

// The value of an attribute that begins at `i` in the tag `s`, just after its "=" and the blanks
// after it; `i` moves past it. A quoted value closes where the markup scan closes it (see
// markup_scan::closing_quote); a quote left open opens a value that runs to the next quote of
// either kind, or to the tag's own ">".
std::string_view read_value(std::string_view s, size_t& i) {
  const size_t start = i;
  if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
    const size_t close = s.find(s[i], i + 1);
    if (close != std::string_view::npos &&
        (ends_a_value(s, close) ||
         s.substr(i + 1, close - i - 1).find_first_of("<\n") == std::string_view::npos)) {
      i = close + 1;
      return s.substr(start + 1, close - start - 1);
    }
    i = std::min(find_any_of(s, "'\"", start + 1), s.size() - s.ends_with('>'));
    i = std::max(i, start + 1);
    return s.substr(start + 1, i - start - 1);
  }
  while (i < s.size() && !is_tag_space(s[i]) && s[i] != '>') ++i;
  return s.substr(start, i - start);
}

// One attribute of a tag, as the tag writes it.
struct attribute {
  std::string_view name;
  std::string_view value;  // empty without "="
};

// Reads the attribute of the tag `s` at or after `i`, which moves past it; false at the tag's end.
bool next_attribute(std::string_view s, size_t& i, attribute& a) {
  while (i < s.size() && (is_tag_space(s[i]) || s[i] == '/')) ++i;
  if (i >= s.size() || s[i] == '>') return false;
  const size_t name_start = i;
  while (i < s.size() && !is_tag_space(s[i]) && s[i] != '/' && s[i] != '>' &&
         (s[i] != '=' || i == name_start))
    ++i;
  a.name = s.substr(name_start, i - name_start);
  a.value = std::string_view();
  while (i < s.size() && is_tag_space(s[i])) ++i;
  if (i >= s.size() || s[i] != '=') return true;
  ++i;
  while (i < s.size() && is_tag_space(s[i])) ++i;
  a.value = read_value(s, i);
  return true;
}

// The bytes of the tag from `start` to `end` in `page` as its attributes are read: each run of
// blanks that holds a line break is one blank, followed, on the line of the head's end at
// `head_end`, by the blanks that open that line (as the head's lines, trimmed and joined, read).
std::string readable_tag(std::string_view page, size_t start, size_t end, size_t head_end) {
  const std::string_view tag = page.substr(start, end - start);
  if (tag.find('\n') == std::string_view::npos) return std::string(tag);
  std::string result;
  for (size_t i = start; i < end;) {
    if (!is_trim_space(page[i])) {
      result += page[i++];
      continue;
    }
    size_t run_end = i;
    while (run_end < end && is_trim_space(page[run_end])) ++run_end;
    const std::string_view run = page.substr(i, run_end - i);
    const size_t last_break = run.rfind('\n');
    if (last_break == std::string_view::npos) {
      result += run;
    } else {
      result += ' ';
      const size_t line_start = i + last_break + 1;
      if (head_end != std::string_view::npos && head_end >= line_start &&
          page.substr(line_start, head_end - line_start).find('\n') == std::string_view::npos)
        result += page.substr(line_start, run_end - line_start);
    }
    i = run_end;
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

// Whether the space-separated tokens of `value` hold `token` (lower case), in any letter case.
bool holds_token(std::string_view value, std::string_view token) {
  for (size_t at = 0; at < value.size();) {
    while (at < value.size() && is_tag_space(value[at])) ++at;
    size_t end = at;
    while (end < value.size() && !is_tag_space(value[end])) ++end;
    if (equals_nocase(value.substr(at, end - at), token)) return true;
    at = end;
  }
  return false;
}

// The link tag that begins at `at`, when it ends and its rel holds "canonical"; else none.
head_link canonical_link(std::string_view page, size_t at, const page_encoding& encoding) {
  const size_t end = end_of_tag(page, at);
  if (end == std::string_view::npos) return head_link();
  const text tag(page.substr(at, end - at));
  if (!holds_token(attribute_value(tag, "rel").view(), "canonical")) return head_link();
  return {text(decode_attribute_value(attribute_value(tag, "href").view(), encoding)), at, end};
}

// The metas of the tags, by name: the first tag of a name gives the place, the last the content.
array metas_of(const std::vector<head_meta_tag>& tags) {
  array metas;
  for (const head_meta_tag& tag : tags) metas.at(tag.name) = tag.content;
  return metas;
}

}  // namespace

head_reading read_head(std::string_view page_bytes, const page_encoding& encoding) {
  head_reading reading;
  reading.encoding = encoding;
  markup_scan scan(page_bytes);
  markup_scan::found f = scan.next(0);
  for (; f.what != mark::none && f.what != mark::head_start; f = scan.next(f.end))
    if (f.what == mark::head_end && reading.head_end == std::string_view::npos)
      reading.head_end = f.at;
  std::vector<std::pair<size_t, size_t>> spans;  // of the meta tags
  head_link canonical;  // the canonical link met, until the next mark shows it whole
  if (f.what == mark::head_start) {
    reading.head_end = std::string_view::npos;  // a "</head>" before the head does not end it
    const bool swallowed_before = scan.met_tag_past_head_end();
    for (f = scan.next(f.end); f.what != mark::none; f = scan.next(f.end)) {
      if (canonical.start != std::string_view::npos &&
          reading.canonical.start == std::string_view::npos) {
        if (f.at >= canonical.end) reading.canonical = canonical;
        canonical = head_link();
      }
      if (f.what == mark::head_end) {
        reading.head_end = f.at;
        break;
      }
      if (f.what == mark::link_start && reading.canonical.start == std::string_view::npos) {
        canonical = canonical_link(page_bytes, f.at, encoding);
        continue;
      }
      if (f.what != mark::meta_start) continue;
      const markup_scan::found close = scan.next(f.end);
      if (close.what == mark::none) break;  // a tag without its ">" ends the reading
      spans.emplace_back(f.at, close.end);
      f = close;
    }
    if (canonical.start != std::string_view::npos && f.what == mark::none)
      reading.canonical = canonical;
    reading.head_end_swallowed = !swallowed_before && scan.met_tag_past_head_end();
  }
  for (const auto& [start, end] : spans) {
    const text tag(readable_tag(page_bytes, start, end, reading.head_end));
    if (attribute_value(tag, "http-equiv").lower() == "refresh") reading.refreshes = true;
    text name(decode_attribute_value(attribute_value(tag, "name").view(), encoding));
    const bool named = !name.is_empty();
    if (!named) name = decode_attribute_value(attribute_value(tag, "property").view(), encoding);
    if (name.is_empty()) continue;
    text content(decode_attribute_value(attribute_value(tag, "content").view(), encoding));
    (named ? reading.tags : reading.property_tags)
        .push_back({std::move(name), std::move(content), start, end});
  }
  reading.metas = page_bytes.find('\0') == std::string_view::npos
                      ? metas_of(reading.tags)
                      : head_metas_of_bytes(cut_at_nul(page_bytes));
  return reading;
}

array head_metas(const char* path) {
  return head_metas_of_lines(load_lines(path));
}

array head_metas_of_lines(const array& lines) {
#ifndef NDEBUG
  for (int32_t i = 0; i < lines.size(); ++i) assert(lines.value_at(i).is(kind::text));
#endif
  return head_metas_of_bytes(lines.join("").view());
}

array head_metas_of_bytes(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return head_metas_of_bytes(cut_at_nul(bytes));
  return read_head(bytes, page_encoding_of(bytes)).metas;
}

size_t end_of_tag(std::string_view page, size_t at) {
  for (size_t i = at; i < page.size(); ++i) {
    if (page[i] == '>') return i + 1;
    if (page[i] != '=') continue;
    size_t value = i + 1;
    while (value < page.size() && is_tag_space(page[value])) ++value;
    if (value == page.size() || (page[value] != '"' && page[value] != '\'')) continue;
    i = page.find(page[value], value + 1);
    if (i == std::string_view::npos) return i;
  }
  return std::string_view::npos;
}

text attribute_value(const text& tag, const text& name) {
  return text(attribute_view(tag.view(), name.view()));
}

std::string_view attribute_view(std::string_view tag, std::string_view name) {
  size_t i = tag.starts_with('<') ? 1 : 0;
  while (i < tag.size() && !is_tag_space(tag[i]) && tag[i] != '/' && tag[i] != '>')
    ++i;  // its name
  for (attribute a; next_attribute(tag, i, a);)
    if (equals_nocase(a.name, name)) return a.value;
  return std::string_view();
}

namespace {

// The elements whose text holds no markup, by their start and end tags.
struct RawTextElement {
  std::string_view start;
  const char* end;
};
constexpr RawTextElement kRawTextElements[] = {
    {"<script", "</script"}, {"<style", "</style"}, {"<title", "</title"}};

// Whether the tag name `name` (lower case) stands at `at`, followed by the end of its name: a
// blank, ">", "/" or the end of the page.
bool holds_tag_name(std::string_view s, size_t at, std::string_view name) {
  if (!holds_nocase(s, at, name)) return false;
  const size_t after = at + name.size();
  return after == s.size() || is_tag_space(s[after]) || s[after] == '>' || s[after] == '/';
}

}  // namespace

bool markup_scan::enter_unmarked(size_t& at) {
  if (page_.compare(at, 4, "<!--") == 0) {
    where_ = where::comment;
    at += 2;  // "<!-->" is a whole (empty) comment
    return true;
  }
  for (const RawTextElement& element : kRawTextElements) {
    if (!holds_tag_name(page_, at, element.start))
      continue;  // not a longer name, such as <scripts>
    where_ = where::raw_text;
    raw_end_ = element.end;
    at += element.start.size();
    return true;
  }
  return false;
}

size_t markup_scan::closing_quote(size_t at) {
  const char quote = page_[at];
  const size_t close = page_.find(quote, at + 1);
  if (close != npos && ends_a_value(page_, close) && head_ends_after(close)) return close;
  const size_t on_line = page_.find_first_of(quote == '"' ? "\"<\n" : "'<\n", at + 1);
  if (on_line != npos && page_[on_line] == quote) return on_line;
  // Left open. A browser reads the value on to the next same quote: past a "</head>" that
  // follows, when that quote comes later or never.
  if (head_ends_after(at) && head_end_ != npos && head_end_ > at &&
      (close == npos || close > head_end_))
    met_tag_past_head_end_ = true;
  return npos;
}

bool markup_scan::head_ends_after(size_t at) {
  if (head_end_ != npos && head_end_ > at) return true;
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

markup_scan::found markup_scan::next(size_t from) {
  const std::string_view s = page_;
  size_t i = from;
  while (i < s.size()) {
    switch (where_) {
      case where::text:
        i = s.find('<', i);
        if (i == std::string_view::npos) return {mark::none, s.size(), s.size()};
        if (enter_unmarked(i)) break;
        if (holds_nocase(s, i, "<meta")) {
          where_ = where::tag;
          return {mark::meta_start, i, i + 5};
        }
        if (holds_tag_name(s, i, "<head")) {
          // The whole head tag is the mark: its attributes are passed over as a tag's.
          where_ = where::tag;
          head_start_ = i;
          i += 5;
          break;
        }
        if (holds_nocase(s, i, "</head>")) return {mark::head_end, i, i + 7};
        if (holds_tag_name(s, i, "<link")) return {mark::link_start, i, i + 5};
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
        where_ = where::tag;
        i = quote_end_ + 1;
        break;
      case where::tag:
      case where::value:
      case where::unquoted: {
        const char c = s[i];
        if (c == '<' && holds_nocase(s, i, "</head")) met_tag_past_head_end_ = true;
        if (c == '>') {
          where_ = where::text;
          if (head_start_ != npos) {
            const size_t start = head_start_;
            head_start_ = npos;
            return {mark::head_start, start, i + 1};
          }
          return {mark::tag_end, i, i + 1};
        }
        if (where_ == where::tag) {
          if (c == '=') where_ = where::value;
        } else if (where_ == where::unquoted) {
          if (is_tag_space(c)) where_ = where::tag;
        } else if (c == '"' || c == '\'') {
          quote_end_ = closing_quote(i);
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
