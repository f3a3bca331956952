// The head meta reader: the meta tags of a page's head as a dictionary from name to content.
//
// It works on the raw lines with a small scan of their markup, not by parsing HTML: the head starts
// after the first "<head>" (any letter case, no attributes) and ends at "</head>" or at the end
// of the file; its lines are trimmed and joined with blanks, and each "<meta" … ">" in it with a
// non-empty name attribute gives one entry (a later tag of the same name replaces the content of
// the earlier one in its place). Keys are the names exactly as the page writes them. HTML
// comments and script elements are no markup: a "<head>", "</head>" or "<meta" in them does not
// count, and neither does one inside a meta tag (see markup_scan).
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/array.h"
#include "runtime/text.h"

// The metas of the page file at `path`; empty when the file cannot be read.
array head_metas(const char* path);
// The same, from the page's lines as array::load gives them (REQUIRES: all texts).
array head_metas_of_lines(const array& lines);
// The same, from the page's bytes, read line by line as a line_reader gives them; only the lines
// up to the head's end are read.
array head_metas_of_bytes(std::string_view bytes);

// The value of attribute `name` in a tag: after the first occurrence of the name (any case,
// anywhere in the tag), skip blanks, "=" and quotes, and take up to the next quote of the kind
// that opened the value (the first one skipped); a value that no quote opened ends at any quote
// or ">", and a quoted one also at the ">" that ends the tag text.
// The empty text when the name does not occur.
text attribute_value(const text& tag, const text& name);

// A scan of a page's markup in page order. It passes over HTML comments ("<!--" to "-->"), over
// the text of script, style and title elements (from "<script", "<style" or "<title" to the
// element's end tag), which holds no markup, and over the inside of each meta tag. A tag ends at
// its first ">" outside a quoted attribute value. A value is quoted when it begins with a quote
// after "=", and it runs to the next same quote, whatever stands between ("<", ">", "</head>",
// line breaks), when that quote ends the value (a blank, ">", "/" or the end follows it) and comes
// before the page's last "</head>" (anywhere, in a page that has none). Otherwise the quote was
// left open, as only a broken page leaves it: the value runs to the same quote on its own line
// unless a "<" comes first, and failing that the quote is an ordinary character, so that it never
// swallows the lines and tags after it.
class markup_scan {
 public:
  enum class mark { none, head_start, head_end, meta_start, tag_end };
  struct found {
    mark what;
    size_t at;   // where the mark begins in the page
    size_t end;  // just after it
  };

  // A scan of `page`, which must outlive it. With `head_only`, `page` is the text of a head (the
  // bytes between "<head>" and "</head>"): a quoted value runs to the same quote anywhere in it.
  explicit markup_scan(std::string_view page, bool head_only = false)
      : page_(page), head_only_(head_only) {}

  // The next mark of the page at or after `from` and before `end`: "<head>", "</head>" or
  // "<meta" (in any letter case) at its "<", or the ">" that ends the meta tag last found. When
  // there is none before `end`, the mark none at `end`; the scan then stands at `end`, ready to
  // read on from there.
  // REQUIRES: `from` is where the scan stands: the end of the mark last found, or the `end` of
  // the last call that found none (0 at first).
  found next(size_t from, size_t end = std::string_view::npos);
  // Whether the scan stands in the page's text: not in a comment, a raw text element or a tag.
  bool in_text() const { return where_ == where::text; }
  // Puts the scan in the page's text, as it stands just after a tag's ">": for a caller that
  // reads on from the end of a tag that another scan found.
  void enter_text() { where_ = where::text; }
  // Whether the scan has met a quote left open (a broken tag), whose value what comes later in
  // the page may close.
  bool met_open_quote() const { return met_open_quote_; }

 private:
  enum class where { text, comment, raw_text, tag, value, quoted, unquoted };
  static constexpr size_t npos = std::string_view::npos;

  // Where a quote opened at `at` in a meta tag's value closes: the same quote before the
  // page's last "</head>", or else on its own line before any "<"; npos when it stays open.
  size_t closing_quote(std::string_view s, size_t at);
  // Whether a "</head>" stands after `at`, or the page has none at all (always, for a head).
  // The page is searched forward only, from the quote, and what was found is kept: in a head
  // the search stops at its end, whatever the length of the body.
  bool head_ends_after(size_t at);
  // Steps into the comment or raw text element that the "<" at `at` opens; false when it opens
  // neither.
  bool enter_unmarked(std::string_view s, size_t& at);

  std::string_view page_;
  where where_ = where::text;
  const char* raw_end_ = "";  // the end tag of the raw text element the scan is in
  size_t quote_end_ = 0;      // where the quoted value the scan is in closes
  bool head_only_;
  size_t head_end_ = npos;          // a "</head>" found, once looked for
  size_t no_head_end_from_ = npos;  // no "</head>" stands at or after this position
  enum { unknown, yes, no } page_has_head_end_ = unknown;
  bool met_open_quote_ = false;
};
