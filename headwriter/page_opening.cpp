#include "headwriter/page_opening.h"

#include <algorithm>
#include <cstring>

#include "headwriter/collapsed_text.h"
#include "headwriter/description.h"
#include "runtime/character_references.h"
#include "runtime/head_metas.h"
#include "runtime/text.h"

namespace {

// What an element is to the reading of a page's text.
enum class Kind : unsigned char {
  other,       // inline or unknown: its text joins the block
  block,       // its start and end tags end a block
  skipped,     // holds no text of the page's prose: passed over with all it holds
  raw,         // holds raw text up to its end tag (a script, a style, a title...)
  link,        // <a>
  code,        // inline code
  line_break,  // <br>: a blank
  head,
  body,
  html,
};

struct Element {
  const char* name;
  Kind kind;
};

// Sorted by name.
constexpr Element kElements[] = {
    {"a", Kind::link},           {"address", Kind::block},    {"article", Kind::block},
    {"aside", Kind::skipped},    {"audio", Kind::skipped},    {"blockquote", Kind::block},
    {"body", Kind::body},        {"br", Kind::line_break},    {"button", Kind::skipped},
    {"canvas", Kind::skipped},   {"caption", Kind::block},    {"center", Kind::block},
    {"code", Kind::code},        {"dd", Kind::block},         {"details", Kind::block},
    {"dialog", Kind::skipped},   {"dir", Kind::block},        {"div", Kind::block},
    {"dl", Kind::block},         {"dt", Kind::block},         {"fieldset", Kind::block},
    {"figcaption", Kind::block}, {"figure", Kind::block},     {"footer", Kind::skipped},
    {"form", Kind::skipped},     {"frameset", Kind::block},   {"h1", Kind::skipped},
    {"h2", Kind::skipped},       {"h3", Kind::skipped},       {"h4", Kind::skipped},
    {"h5", Kind::skipped},       {"h6", Kind::skipped},       {"head", Kind::head},
    {"header", Kind::skipped},   {"hgroup", Kind::skipped},   {"hr", Kind::block},
    {"html", Kind::html},        {"iframe", Kind::raw},       {"kbd", Kind::code},
    {"legend", Kind::block},     {"li", Kind::block},         {"listing", Kind::skipped},
    {"main", Kind::block},       {"map", Kind::skipped},      {"math", Kind::skipped},
    {"menu", Kind::skipped},     {"nav", Kind::skipped},      {"noembed", Kind::raw},
    {"noframes", Kind::raw},     {"noscript", Kind::raw},     {"object", Kind::skipped},
    {"ol", Kind::block},         {"optgroup", Kind::block},   {"option", Kind::block},
    {"p", Kind::block},          {"plaintext", Kind::raw},    {"pre", Kind::skipped},
    {"samp", Kind::code},        {"script", Kind::raw},       {"section", Kind::block},
    {"select", Kind::skipped},   {"style", Kind::raw},        {"summary", Kind::block},
    {"svg", Kind::skipped},      {"table", Kind::block},      {"tbody", Kind::block},
    {"td", Kind::block},         {"template", Kind::skipped}, {"textarea", Kind::raw},
    {"tfoot", Kind::block},      {"th", Kind::block},         {"thead", Kind::block},
    {"title", Kind::raw},        {"tr", Kind::block},         {"tt", Kind::code},
    {"ul", Kind::block},         {"var", Kind::code},         {"video", Kind::skipped},
    {"xmp", Kind::raw},
};

// The longest name of an element above; longer names are of no element that counts.
constexpr size_t kLongestName = 10;

Kind kindOf(std::string_view name) {
  const Element* const end = std::end(kElements);
  const Element* found =
      std::lower_bound(std::begin(kElements), end, name,
                       [](const Element& element, std::string_view n) { return element.name < n; });
  return found != end && found->name == name ? found->kind : Kind::other;
}

bool isTagSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == ':' || c == '_';
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the tag that begins at `at` ends, just after its ">"; the page's end when it does not.
size_t tagEnd(std::string_view page, size_t at) {
  return std::min(end_of_tag(page, at), page.size());
}

// Whether a part of the word (between "-" and "_") begins with one of the words that name what a
// page holds besides its main text.
bool namesNavigation(std::string_view word) {
  static constexpr std::string_view kParts[] = {"nav",    "menu",   "sidebar", "breadcrumb",
                                                "header", "footer", "toc"};
  for (size_t at = 0; at < word.size();) {
    size_t end = at;
    while (end < word.size() && word[end] != '-' && word[end] != '_') ++end;
    const std::string_view part = word.substr(at, end - at);
    for (std::string_view name : kParts)
      if (find_nocase(part.substr(0, name.size()), name) == 0) return true;
    at = end + 1;
  }
  return false;
}

// Whether the tag's role, or a word of its class or id, says that its element holds what a page
// holds besides its main text.
bool holdsNavigation(std::string_view tag) {
  static constexpr std::string_view kRoles[] = {
      "navigation", "banner", "contentinfo", "complementary", "search", "menu", "menubar"};
  const std::string_view role = trim_view(attribute_view(tag, "role"));
  for (std::string_view r : kRoles)
    if (role.size() == r.size() && find_nocase(role, r) == 0) return true;
  for (const char* attribute : {"class", "id"}) {
    const std::string_view words = attribute_view(tag, attribute);
    for (size_t at = 0; at < words.size();) {
      while (at < words.size() && isTagSpace(words[at])) ++at;
      size_t end = at;
      while (end < words.size() && !isTagSpace(words[end])) ++end;
      if (end > at && namesNavigation(words.substr(at, end - at))) return true;
      at = end;
    }
  }
  return false;
}

// One pass over a page, tag by tag, gathering its opening.
class OpeningScan {
 public:
  OpeningScan(std::string_view page, const page_characters& characters, const OpeningLimits& limits)
      : page_(page),
        characters_(characters),
        limits_(limits),
        block_(characters, limits.most_bytes),
        title_(characters, 1024) {}

  PageOpening run() {
    while (at_ < page_.size() && !done_) {
      const size_t lt = page_.find('<', at_);
      const size_t text_end = lt == std::string_view::npos ? page_.size() : lt;
      if (text_end > at_) takeText(page_.substr(at_, text_end - at_));
      at_ = text_end;
      if (at_ < page_.size() && !done_) takeMarkup();
    }
    if (!done_) endBlock();
    PageOpening opening;
    opening.title = title_.text();
    opening.language = language_;
    opening.prose = long_.empty() ? short_ : long_;
    return opening;
  }

 private:
  // The markup that begins with the "<" at at_: a comment, a declaration, server code, a tag;
  // or a "<" that is text.
  void takeMarkup() {
    const std::string_view rest = page_.substr(at_);
    if (rest.starts_with("<!--")) return passTo("-->", 4);
    if (rest.starts_with("<?")) return passTo("?>", 2);
    if (rest.starts_with("<%")) return passTo("%>", 2);
    if (rest.starts_with("<!")) return passTo(">", 2);
    const bool closing = rest.starts_with("</");
    const size_t name_start = closing ? 2 : 1;
    if (rest.size() <= name_start || !isAsciiLetter(rest[name_start])) {
      takeText(rest.substr(0, 1));
      ++at_;
      return;
    }
    size_t name_end = name_start;
    while (name_end < rest.size() && isNameCharacter(rest[name_end])) ++name_end;
    const size_t end = tagEnd(page_, at_);
    const std::string_view tag = page_.substr(at_, end - at_);
    at_ = end;
    char lowered[kLongestName];
    const size_t length = name_end - name_start;
    if (length > kLongestName) return;  // no element that counts
    for (size_t i = 0; i < length; ++i) lowered[i] = lower_ascii(rest[name_start + i]);
    const std::string_view name(lowered, length);
    if (closing)
      closeTag(name);
    else
      openTag(name, tag, tag.ends_with("/>"));
  }

  // Passes over the markup up to and with `end`, looked for from `from` bytes in.
  void passTo(const char* end, size_t from) {
    const size_t found = page_.find(end, at_ + from);
    at_ = found == std::string_view::npos ? page_.size() : found + std::strlen(end);
  }

  void openTag(std::string_view name, std::string_view tag, bool empty) {
    const Kind kind = kindOf(name);
    if (skip_depth_ > 0) {
      if (name == skipped_name_ && !empty) ++skip_depth_;
      if (kind == Kind::raw) passRawText(name, false);
      return;
    }
    switch (kind) {
      case Kind::html:
        if (language_.empty()) {
          language_ = attribute_view(tag, "lang");
          if (language_.empty()) language_ = attribute_view(tag, "xml:lang");
        }
        return;
      case Kind::head:
        in_head_ = true;
        return;
      case Kind::body:
        in_head_ = false;
        return endBlock();
      case Kind::raw:
        return passRawText(name, name == "title");
      case Kind::other:
        return;
      default:
        break;
    }
    in_head_ = false;  // a tag of the body's
    if (!limits_.prose) {
      done_ = true;
      return;
    }
    switch (kind) {
      case Kind::block:
        endBlock();
        if (!holdsNavigation(tag) || empty) return;
        [[fallthrough]];
      case Kind::skipped:
        endBlock();
        if (!empty) {
          skipped_name_.assign(name);
          skip_depth_ = 1;
        }
        return;
      case Kind::link:
        closeLink();
        if (empty) return;
        in_link_ = true;
        link_start_ = block_.mark();
        return;
      case Kind::code:
        code_depth_ += !empty;
        return;
      case Kind::line_break:
        takeText(" ");
        return;
      default:
        return;
    }
  }

  void closeTag(std::string_view name) {
    if (skip_depth_ > 0) {
      if (name == skipped_name_ && --skip_depth_ == 0) skipped_name_.clear();
      return;
    }
    switch (kindOf(name)) {
      case Kind::head:
        in_head_ = false;
        return;
      case Kind::block:
      case Kind::skipped:
      case Kind::body:
      case Kind::html:
        return endBlock();
      case Kind::link:
        return closeLink();
      case Kind::code:
        if (code_depth_ > 0) --code_depth_;
        return;
      default:
        return;
    }
  }

  // Passes over the raw text of the element `name` whose start tag ends at at_, up to and with
  // its end tag; `title` when its text is the page's title.
  void passRawText(std::string_view name, bool title) {
    if (name == "plaintext") {
      at_ = page_.size();
      return;
    }
    std::string end_tag = "</";
    end_tag += name;
    const size_t close = find_nocase(page_, end_tag, at_);
    const size_t text_end = close == std::string_view::npos ? page_.size() : close;
    if (title && title_.characters() == 0) takeText(page_.substr(at_, text_end - at_), title_);
    at_ = close == std::string_view::npos ? page_.size() : tagEnd(page_, close);
  }

  // A link ends: its text is dropped when it holds no letter or digit (an anchor mark).
  void closeLink() {
    if (in_link_ && block_.letters() == link_start_.letters) block_.backTo(link_start_);
    in_link_ = false;
  }

  // Text of the page between two tags, character references decoded.
  void takeText(std::string_view piece) {
    if (in_head_ || skip_depth_ > 0 || !limits_.prose) {
      if (!in_head_ && skip_depth_ == 0 && !trim_view(piece).empty()) done_ = true;
      return;
    }
    const size_t letters = block_.letters();
    takeText(piece, block_);
    if (!in_link_ && code_depth_ == 0 && block_.letters() > letters) prose_ = true;
    if (block_.full() && prose_) endBlock();
  }

  // Appends the text to `into`, its character references decoded.
  void takeText(std::string_view piece, CollapsedText& into) {
    for (size_t from = 0; from < piece.size();) {
      const size_t amp = piece.find('&', from);
      if (amp == std::string_view::npos) return into.append(piece.substr(from));
      into.append(piece.substr(from, amp - from));
      from = amp + 1 + takeReference(piece.substr(amp + 1), into);
    }
  }

  // Appends the character of the reference that begins `s` (after its "&") to `into`; the number
  // of bytes it takes after the "&" (its ";" included), or 0 when there is none and the "&" is
  // text.
  size_t takeReference(std::string_view s, CollapsedText& into) {
    const size_t semicolon = s.substr(0, 40).find(';');
    char32_t characters[2];
    const int count = semicolon == std::string_view::npos
                          ? 0
                          : reference_characters(s.substr(0, semicolon), characters);
    if (count == 0) {
      into.append("&");
      return 0;
    }
    for (int i = 0; i < count; ++i) into.appendCharacter(characters[i]);
    return semicolon + 1;
  }

  // A block ends: the first one of prose long enough that holds a sentence ends the reading; the
  // first long enough without one, and the longest of the shorter ones that hold a sentence, are
  // kept in case there is none.
  void endBlock() {
    closeLink();
    if (prose_) {
      if (block_.characters() < limits_.enough) {
        if (block_.characters() > short_characters_ && holdsASentence(block_.text(), characters_)) {
          short_ = block_.text();
          short_characters_ = block_.characters();
        }
      } else if (holdsASentence(block_.text(), characters_)) {
        long_ = block_.text();
        done_ = true;
      } else if (long_.empty()) {
        long_ = block_.text();
      }
    }
    block_.clear();
    prose_ = false;
  }

  const std::string_view page_;
  const page_characters& characters_;
  const OpeningLimits limits_;
  size_t at_ = 0;
  bool done_ = false;
  bool in_head_ = false;
  std::string skipped_name_;  // the element passed over, while skip_depth_ > 0
  int skip_depth_ = 0;        // of its elements of the same name, nested
  bool in_link_ = false;
  CollapsedText::Mark link_start_;  // the block as it was when the link began
  int code_depth_ = 0;
  bool prose_ = false;  // the block holds a letter or digit outside links and code
  CollapsedText block_;
  CollapsedText title_;
  std::string language_;
  std::string long_;   // the first block of prose long enough (with a sentence, once done_)
  std::string short_;  // the longest of the shorter ones with a sentence
  size_t short_characters_ = 0;
};

}  // namespace

PageOpening readPageOpening(std::string_view page_bytes, const page_characters& characters,
                            const OpeningLimits& limits) {
  return OpeningScan(page_bytes, characters, limits).run();
}
