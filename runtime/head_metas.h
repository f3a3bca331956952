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

#include "array.h"
#include "text.h"

// The metas of the page file at `path`; empty when the file cannot be read.
array head_metas(const char* path);
// The same, from the page's lines as array::load gives them (REQUIRES: all texts).
array head_metas_of_lines(const array& lines);
// The same, from the page's bytes, read line by line as a line_reader gives them; only the lines
// up to the head's end are read.
array head_metas_of_bytes(std::string_view bytes);

// The value of attribute `name` in a tag: after the first occurrence of the name (any case,
// anywhere in the tag), skip blanks, "=" and quotes, and take up to the next quote; a value that
// no quote opened also ends at a ">", and a quoted one at the ">" that ends the tag text.
// The empty text when the name does not occur.
text attribute_value(const text& tag, const text& name);

// A scan of a page's markup in page order, over one text or over texts that continue one
// another (the page's lines). It passes over HTML comments ("<!--" to "-->") and script
// elements ("<script" to "</script"), whose text is no markup, and over the inside of each meta
// tag. A tag ends at its first ">" outside a quoted attribute value: a value is quoted when it
// begins with a quote after "=", and it runs to the same quote on the same line, unless a "<"
// comes first; such a quote, left open, is an ordinary character, so that it never swallows
// the lines and tags after it.
class markup_scan {
 public:
  enum class mark { none, head_start, head_end, meta_start, tag_end };
  struct found {
    mark what;
    size_t at;   // where the mark begins in the text
    size_t end;  // just after it
  };

  // The next mark in `s` at or after `from`: "<head>", "</head>" or "<meta" (in any letter
  // case) at its "<", or the ">" that ends the meta tag last found. When `s` holds no more, the
  // mark none at the end of `s`; the scan then stands at the end of `s`, ready for the text
  // that continues it.
  // REQUIRES: the scan has read `s` up to `from`: `from` is the end of the mark last found in
  // `s`, or the start of a text that continues the one read before.
  found next(std::string_view s, size_t from);
  // Whether the scan stands in the page's text: not in a comment, a script or a tag.
  bool in_text() const { return where_ == where::text; }

 private:
  enum class where { text, comment, script, tag, value, unquoted };
  where where_ = where::text;
};
