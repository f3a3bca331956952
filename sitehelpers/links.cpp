#include "sitehelpers/links.h"

#include <cstring>
#include <string>

#include "runtime/files.h"

namespace {

// The white space that separates a tag's name and attributes.
bool isTagSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c) {
  return lower_ascii(c) >= 'a' && lower_ascii(c) <= 'z';
}

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

// What each attribute that names a file or a place is, and the tag it must stand in ("" for any):
// the one answer to what counts as a link, a reference or an anchor.
struct AttributeRule {
  std::string_view name;
  std::string_view tag;
  AttributeUse use;
};
constexpr AttributeRule kPageAttributes[] = {
    {"href", "", kLink},        {"src", "", kLink},
    {"srcset", "", kReference}, {"data", "object", kReference},
    {"poster", "", kReference}, {"id", "", kAnchor},
    {"name", "a", kAnchor},     {"http-equiv", "meta", kRedirect},
};

// The rule for an attribute of this name in this tag, among the uses asked for; null for none.
const AttributeRule* ruleOf(std::string_view name, std::string_view tag, unsigned uses) {
  for (const AttributeRule& rule : kPageAttributes)
    if ((rule.use & uses) && sameNoCase(name, rule.name) &&
        (rule.tag.empty() || sameNoCase(tag, rule.tag)))
      return &rule;
  return nullptr;
}

// Where a value stands: its bytes [begin, end), and where the tag goes on after it.
struct ValueSpan {
  bool given = false;  // an "=" followed the attribute's name
  bool closed = true;  // false for a quoted value that the page ends before its closing quote
  size_t begin = 0;
  size_t end = 0;
  size_t next = 0;
};

// The value of the attribute whose name ends at `at`, as a browser reads it.
ValueSpan valueAfterName(std::string_view page, size_t at) {
  const auto skip_space = [&page](size_t i) {
    while (i < page.size() && isTagSpace(page[i])) ++i;
    return i;
  };
  ValueSpan value;
  size_t i = skip_space(at);
  value.next = i;
  if (i >= page.size() || page[i] != '=') return value;
  value.given = true;
  i = skip_space(i + 1);
  if (i < page.size() && (page[i] == '"' || page[i] == '\'')) {
    value.begin = i + 1;
    const size_t close = page.find(page[i], value.begin);
    value.closed = close != std::string_view::npos;
    value.end = value.closed ? close : page.size();
    value.next = value.closed ? close + 1 : page.size();
    return value;
  }
  value.begin = i;
  while (i < page.size() && !isTagSpace(page[i]) && page[i] != '>') ++i;
  value.end = value.next = i;
  return value;
}

// The scan of one page: markup is read from each "<" on, and the text between is passed over.
class LinkScan {
 public:
  LinkScan(std::string_view page, unsigned uses,
           const std::function<void(const PageAttribute&)>& fn)
      : page_(page), uses_(uses), fn_(fn) {}

  void run() {
    size_t at = 0;
    while (at < page_.size()) {
      const void* open = std::memchr(page_.data() + at, '<', page_.size() - at);
      if (!open) break;
      at = afterMarkup(static_cast<size_t>(static_cast<const char*>(open) - page_.data()));
    }
  }

 private:
  // The position after the markup that the "<" at `open` begins: a comment, a declaration or
  // processing instruction ("<!", "<?"), an end tag, or a start tag, whose values are given, and
  // for a script or style element its text too. A "<" before anything else is text.
  size_t afterMarkup(size_t open) {
    if (page_.substr(open, 4) == "<!--") return after("-->", open + 4);
    const char next = open + 1 < page_.size() ? page_[open + 1] : '\0';
    if (next == '!' || next == '?') return after(">", open + 2);
    const bool end_tag = next == '/';
    const size_t name_start = open + 1 + end_tag;
    if (name_start >= page_.size() || !isLetter(page_[name_start])) return open + 1;
    size_t at = name_start;
    while (at < page_.size() && !isTagSpace(page_[at]) && page_[at] != '/' && page_[at] != '>')
      ++at;
    const std::string_view name = page_.substr(name_start, at - name_start);
    at = afterAttributes(at, name, !end_tag);
    if (end_tag) return at;
    // The text of these elements holds no markup: it runs to their end tag.
    for (std::string_view raw_text : {"script", "style"}) {
      if (!sameNoCase(name, raw_text)) continue;
      const size_t close = find_nocase(page_, "</" + std::string(raw_text), at);
      return close == std::string_view::npos ? page_.size() : close;
    }
    return at;
  }

  // The position after the tag `tag` whose attributes begin at `at` (after its ">", or the end of
  // the page), giving the values asked for when `values` is set.
  size_t afterAttributes(size_t at, std::string_view tag, bool values) {
    for (;;) {
      while (at < page_.size() && (isTagSpace(page_[at]) || page_[at] == '/')) ++at;
      if (at >= page_.size()) return page_.size();
      if (page_[at] == '>') return at + 1;
      const size_t name_start = at++;  // the first character belongs to the name, "=" too
      while (at < page_.size() && !isTagSpace(page_[at]) && page_[at] != '/' && page_[at] != '>' &&
             page_[at] != '=')
        ++at;
      const std::string_view name = page_.substr(name_start, at - name_start);
      const ValueSpan value = valueAfterName(page_, at);
      const AttributeRule* rule =
          values && value.given && value.closed ? ruleOf(name, tag, uses_) : nullptr;
      if (rule) give(*rule, value);
      at = value.next;
    }
  }

  // Gives the value of an attribute of `rule`: an anchor or a redirect as it stands, the
  // candidates of a srcset one by one, any other value whole.
  void give(const AttributeRule& rule, const ValueSpan& span) {
    const std::string_view written = page_.substr(span.begin, span.end - span.begin);
    if (rule.use == kAnchor || rule.use == kRedirect)
      fn_({rule.use, rule.name, written, span.begin});
    else if (rule.name == "srcset")
      giveCandidates(rule, written, span.begin);
    else
      giveValue(rule, written, span.begin);
  }

  // Gives a value, its lines joined as in the page text and trimmed, unless it is empty. A NUL
  // byte ends it: no file name holds one.
  void giveValue(const AttributeRule& rule, std::string_view written, size_t offset) {
    std::string_view value = written.substr(0, written.find('\0'));
    while (!value.empty() && is_trim_space(value.front())) {
      value.remove_prefix(1);
      ++offset;
    }
    if (value.find('\n') != std::string_view::npos) {
      joined_.clear();
      line_reader lines(value);
      for (std::string_view line; lines.next(line);) {
        if (line.ends_with('\n'))
          while (!line.empty() && is_trim_space(line.back())) line.remove_suffix(1);
        joined_ += line;
      }
      value = joined_;
    }
    value = trim_view(value);
    if (!value.empty()) fn_({rule.use, rule.name, value, offset});
  }

  // Gives each address of a srcset ("a.png 1x, b.png 2x"): after blanks and commas, the text up
  // to the next blank, without the commas that end it; its descriptors, up to a comma outside
  // parentheses, are passed over.
  void giveCandidates(const AttributeRule& rule, std::string_view srcset, size_t offset) {
    size_t at = 0;
    for (;;) {
      while (at < srcset.size() && (isTagSpace(srcset[at]) || srcset[at] == ',')) ++at;
      if (at >= srcset.size()) return;
      const size_t start = at;
      while (at < srcset.size() && !isTagSpace(srcset[at])) ++at;
      std::string_view address = srcset.substr(start, at - start);
      const bool descriptors = !address.ends_with(',');
      while (address.ends_with(',')) address.remove_suffix(1);
      if (!address.empty()) giveValue(rule, address, offset + start);
      int depth = 0;
      for (; descriptors && at < srcset.size() && (depth > 0 || srcset[at] != ','); ++at)
        depth += srcset[at] == '(' ? 1 : srcset[at] == ')' && depth > 0 ? -1 : 0;
    }
  }

  // The position after the first `end` at or after `from`; the end of the page when none.
  size_t after(std::string_view end, size_t from) const {
    const size_t found = page_.find(end, from);
    return found == std::string_view::npos ? page_.size() : found + end.size();
  }

  std::string_view page_;
  const unsigned uses_;
  const std::function<void(const PageAttribute&)>& fn_;
  std::string joined_;  // a value broken over lines, joined
};

}  // namespace

text readPageText(const text& page_file) {
  // Each line piece, cut at a NUL byte as a loaded line is (when the page holds one) and without
  // its trailing white space, is moved down to the end of the text so far, which never passes
  // the start of the piece being read.
  std::string bytes = load_bytes(page_file.chars());
  size_t end = 0;
  line_reader lines(bytes);
  for (std::string_view line; lines.next(line);) {
    size_t length = line.size();
    while (length > 0 && is_trim_space(line[length - 1])) --length;
    std::memmove(bytes.data() + end, line.data(), length);
    end += length;
  }
  bytes.resize(end);
  return text(std::move(bytes));
}

void forEachAttribute(std::string_view page, unsigned uses,
                      const std::function<void(const PageAttribute&)>& fn) {
  LinkScan(page, uses, fn).run();
}

void forEachLink(std::string_view page, const std::function<void(std::string_view)>& fn) {
  forEachAttribute(page, kLink, [&fn](const PageAttribute& link) {
    if (link.value[0] != '#') fn(link.value);
  });
}

array scanLinks(std::string_view page) {
  array links;
  forEachLink(page, [&links](std::string_view value) { links.push(text(value)); });
  return links;
}

std::string_view readAttributeValue(std::string_view page_text, size_t start) {
  if (start >= page_text.size()) return std::string_view();
  const ValueSpan value = valueAfterName(page_text, start);
  if (!value.given) return std::string_view();
  return trim_view(page_text.substr(value.begin, value.end - value.begin));
}
