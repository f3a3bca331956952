#include "sitehelpers/links.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "runtime/files.h"

namespace {

// The first occurrence of `name` followed by "=", in any letter case, at or after `from`, or
// npos. Links are looked for over whole pages, so the search jumps with memchr from one "=" (rare
// outside tags) to the next, and compares the bytes before it there.
// REQUIRES: `name` is in lower case.
size_t findAttribute(std::string_view page, std::string_view name, size_t from) {
  assert(std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  size_t at = from + name.size();
  while (at < page.size()) {
    const void* hit = std::memchr(page.data() + at, '=', page.size() - at);
    if (!hit) break;
    at = static_cast<size_t>(static_cast<const char*>(hit) - page.data());
    const size_t start = at - name.size();
    size_t i = 0;
    while (i < name.size() && lower_ascii(page[start + i]) == name[i]) ++i;
    if (i == name.size()) return start;
    ++at;
  }
  return std::string_view::npos;
}

// Where the positions of a page text stand, asked in page order: in a tag (its name, its
// attributes or their values) or outside one (in the text, a comment, or the text of a script or
// style element). A "<" opens a tag only before a letter, "/", "!" or "?", as in a browser.
class TagTracker {
 public:
  explicit TagTracker(std::string_view page) : page_(page) {}

  // Whether `at` stands inside a tag.
  // REQUIRES: `at` is at or after every position asked before.
  bool insideTag(size_t at) {
    while (pos_ < at) step(at);
    return where_ == where::tag;
  }

 private:
  enum class where { text, tag, skipped };

  void step(size_t until) {
    if (where_ == where::skipped) {
      const size_t close = find_nocase(page_, skipped_end_, pos_);
      pos_ = close == std::string_view::npos ? page_.size() : close + skipped_end_.size();
      where_ = where::text;
    } else if (where_ == where::tag) {
      stepInTag();
    } else {
      const size_t open = page_.find('<', pos_);
      if (open == std::string_view::npos || open >= until) {
        pos_ = until;
        return;
      }
      pos_ = open;
      enterMarkup();
    }
  }

  // From the "<" at pos_: into a comment, a script or style element, a tag, or past a plain "<".
  void enterMarkup() {
    static constexpr std::string_view kSkipped[][2] = {
        {"<!--", "-->"}, {"<script", "</script"}, {"<style", "</style"}};
    for (const auto& element : kSkipped) {
      if (find_nocase(page_.substr(pos_, element[0].size()), element[0]) != 0) continue;
      where_ = where::skipped;
      skipped_end_ = element[1];
      pos_ += element[0].size();
      return;
    }
    const char next = pos_ + 1 < page_.size() ? page_[pos_ + 1] : '\0';
    const bool letter = lower_ascii(next) >= 'a' && lower_ascii(next) <= 'z';
    if (letter || next == '/' || next == '!' || next == '?') where_ = where::tag;
    ++pos_;
  }

  // One step in a tag: its ">" ends it; a quote that a matching quote closes (one that a blank,
  // ">" or "/" follows) is passed over whole, with whatever it holds.
  void stepInTag() {
    const char c = page_[pos_];
    if (c == '>') where_ = where::text;
    if (c == '"' || c == '\'') {
      const size_t close = page_.find(c, pos_ + 1);
      const bool ends = close != std::string_view::npos &&
                        (close + 1 == page_.size() || page_[close + 1] == ' ' ||
                         page_[close + 1] == '>' || page_[close + 1] == '/');
      if (ends) {
        pos_ = close + 1;
        return;
      }
    }
    ++pos_;
  }

  std::string_view page_;
  size_t pos_ = 0;
  where where_ = where::text;
  std::string_view skipped_end_;
};

}  // namespace

text readPageText(const text& page_file) {
  return text(pageTextOfBytes(load_bytes(page_file.chars())));
}

std::string pageTextOfBytes(std::string bytes) {
  // Each line piece, cut at a NUL byte as a loaded line is (when the page holds one) and without
  // its trailing white space, is moved down to the end of the text so far, which never passes
  // the start of the piece being read.
  size_t end = 0;
  line_reader lines(bytes);
  for (std::string_view line; lines.next(line);) {
    size_t length = line.size();
    while (length > 0 && is_trim_space(line[length - 1])) --length;
    std::memmove(bytes.data() + end, line.data(), length);
    end += length;
  }
  bytes.resize(end);
  return bytes;
}

void forEachLink(std::string_view page_text, const std::function<void(std::string_view)>& fn) {
  size_t position = 0;
  // Once no "href=" follows the search position, none follows any later position either.
  bool href_left = true;
  // Matches come in page order; only one inside a tag is a link.
  TagTracker tags(page_text);
  for (;;) {
    size_t match = href_left ? findAttribute(page_text, "href", position) : std::string_view::npos;
    if (match == std::string_view::npos) {
      href_left = false;
      match = findAttribute(page_text, "src", position);
    }
    if (match == std::string_view::npos) break;
    position = match + 4;
    const std::string_view value = readAttributeValue(page_text, position);
    if (!value.empty() && value[0] != '#' && tags.insideTag(match)) fn(value);
  }
}

array scanLinks(std::string_view page_text) {
  array links;
  forEachLink(page_text, [&links](std::string_view value) { links.push(text(value)); });
  return links;
}

std::string_view readAttributeValue(std::string_view page_text, size_t start) {
  size_t pos = std::min(start, page_text.size());
  while (pos < page_text.size() && (page_text[pos] == '=' || page_text[pos] == ' ')) ++pos;
  if (pos < page_text.size() && (page_text[pos] == '"' || page_text[pos] == '\'')) ++pos;
  size_t end = find_any_of(page_text, "'\">", pos);
  if (end == std::string_view::npos) end = page_text.size();
  return trim_view(page_text.substr(pos, end - pos));
}
