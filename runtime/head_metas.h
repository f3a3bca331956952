// The head meta reader: the meta tags of a page's head, as a dictionary from name to content
// (head_metas) and, for a tool that rewrites them, tag by tag with their places (read_head).
//
// It works on the page's bytes with a small scan of their markup, not by parsing HTML: the head
// starts after the first head tag ("<head>", in any letter case, with or without attributes)
// and ends at "</head>" or at the end of the file. Each "<meta" … ">" in it with a non-empty
// name attribute, wherever that stands in the tag, is one named meta. Its attributes are read as
// a browser reads them (a value in quotes, or without them up to a blank or ">"), and so are
// character references in their values ("&amp;", "&eacute;", "&#233;"), decoded into the page's
// encoding (page_encoding.h). A line break with the blanks around it in a value reads as one
// blank, but for the blanks that open the line of "</head>". HTML comments and script, style and
// title elements are no markup: a "<head>", "</head>" or "<meta" in them does not count, and
// neither does one inside a tag (see markup_scan).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "runtime/array.h"
#include "runtime/page_encoding.h"
#include "runtime/text.h"

// One named meta tag of a page's head.
struct head_meta_tag {
  text name;     // as the page writes it, decoded; never empty
  text content;  // decoded
  size_t start;  // where its "<" stands in the page
  size_t end;    // just after its ">"
};

// A link tag of a page's head.
struct head_link {
  text href;                              // decoded
  size_t start = std::string_view::npos;  // where its "<" stands; npos for none
  size_t end = std::string_view::npos;    // just after its ">"
};

// What the head reader finds in a page.
struct head_reading {
  // The named meta tags of the head, in page order.
  std::vector<head_meta_tag> tags;
  // The meta tags of the head that name themselves by a property attribute and have no name (as
  // Open Graph's <meta property="og:title" content="…"> do), in page order, the property in
  // their `name`.
  std::vector<head_meta_tag> property_tags;
  // Whether a meta tag of the head has http-equiv="refresh": the page sends its reader on.
  bool refreshes = false;
  // The first <link> of the head whose rel holds "canonical"; its start is npos when there is
  // none (or when its tag holds another mark of the scan, as only a broken one does).
  head_link canonical;
  // Name -> content, the names as the page writes them: of several tags of one name, the first
  // gives the place and the last the content. (For a page that holds a NUL byte, as its lines
  // give them, each cut at its first NUL, and in the encoding that those lines show.)
  array metas;
  // Where "</head>" stands: the one that ends the head, or, in a page without a head tag, the
  // first one outside comments, scripts and tags; npos when there is none.
  size_t head_end = std::string_view::npos;
  // Whether a meta tag of the head runs, as a browser reads it, past a "</head>" (see
  // markup_scan::met_tag_past_head_end): the head of such a broken page is not what it seems.
  bool head_end_swallowed = false;
  // The encoding the contents are decoded into.
  page_encoding encoding;
};

// The head of `page_bytes`, whose encoding is `encoding`.
head_reading read_head(std::string_view page_bytes, const page_encoding& encoding);

// The metas of the page file at `path`; empty when the file cannot be read.
array head_metas(const char* path);
// The same, from the page's lines as array::load gives them (REQUIRES: all texts).
array head_metas_of_lines(const array& lines);
// The same, from the page's bytes, read line by line as a line_reader gives them (each line cut
// at its first NUL byte), in the encoding their bytes give (page_encoding_of).
array head_metas_of_bytes(std::string_view bytes);

// The value of the attribute `name` (in any letter case) in a tag, as the tag writes it (no
// reference decoded): of the first attribute of that name, the bytes between its quotes, or
// without quotes those up to a blank or ">". A quote that closes no value in the tag (only a broken
// tag has one) opens a value that runs to the next quote of either kind, or to the tag's ">".
// The empty text when the tag has no such attribute.
text attribute_value(const text& tag, const text& name);
// The same, as a view of `tag`.
std::string_view attribute_view(std::string_view tag, std::string_view name);

// Where the tag that begins at `at` in `page` ends, just after its ">" (a quoted value runs to its
// closing quote, whatever it holds); npos when it does not end.
size_t end_of_tag(std::string_view page, size_t at);

// A scan of a page's markup in page order. It passes over HTML comments ("<!--" to "-->"), over
// the text of script, style and title elements (from "<script", "<style" or "<title" to the
// element's end tag), which holds no markup, and over the inside of each head and meta tag. A
// tag ends at its first ">" outside a quoted attribute value. A value is quoted when it begins
// with a quote after "=", and it runs to the next same quote, whatever stands between ("<", ">",
// "</head>", line breaks), when that quote ends the value (a blank, ">", "/" or the end follows
// it) and comes before the page's last "</head>" (anywhere, in a page that has none). Otherwise
// the quote was left open, as only a broken page leaves it: the value runs to the same quote on
// its own line unless a "<" comes first, and failing that the quote is an ordinary character, so
// that it never swallows the lines and tags after it.
class markup_scan {
 public:
  enum class mark { none, head_start, head_end, meta_start, tag_end, link_start };
  struct found {
    mark what;
    size_t at;   // where the mark begins in the page
    size_t end;  // just after it
  };

  // A scan of `page`, which must outlive it.
  explicit markup_scan(std::string_view page) : page_(page) {}

  // The next mark of the page at or after `from`: a whole head tag ("<head>", or "<head" with its
  // attributes up to its ">"), "</head>" or "<meta" (in any letter case) at its "<", or the ">"
  // that ends the meta tag last found; or "<link" at its "<", where the scan goes on as in text
  // (the link's end is not marked). When there is none, the mark none at the page's end.
  // REQUIRES: `from` is the end of the mark last found (0 at first).
  found next(size_t from);
  // Whether the scan has met a quote left open (a broken tag), whose value what comes later in
  // the page may close.
  bool met_open_quote() const { return met_open_quote_; }
  // Whether a tag swallows a "</head>": a quote left open that runs, as a browser reads a quoted
  // value (to the next same quote, whatever stands between), past a "</head>" that follows it, or
  // a "</head>" that stands in a tag, outside its quoted values (an unquoted one holds it, or
  // it stands between the attributes), before the tag's ">".
  bool met_tag_past_head_end() const { return met_tag_past_head_end_; }

 private:
  enum class where { text, comment, raw_text, tag, value, quoted, unquoted };
  static constexpr size_t npos = std::string_view::npos;

  // Where a quote opened at `at` in a tag's value closes: the same quote before the page's last
  // "</head>", or else on its own line before any "<"; npos when it stays open.
  size_t closing_quote(size_t at);
  // Whether a "</head>" stands after `at`, or the page has none at all. The page is searched
  // forward only, from the quote, and what was found is kept, so that the search costs one pass
  // over the page however many quotes it holds.
  bool head_ends_after(size_t at);
  // Steps into the comment or raw text element that the "<" at `at` opens; false when it opens
  // neither.
  bool enter_unmarked(size_t& at);

  std::string_view page_;
  where where_ = where::text;
  const char* raw_end_ = "";        // the end tag of the raw text element the scan is in
  size_t quote_end_ = 0;            // where the quoted value the scan is in closes
  size_t head_start_ = npos;        // where the head tag the scan is in began
  size_t head_end_ = npos;          // a "</head>" found, once looked for
  size_t no_head_end_from_ = npos;  // no "</head>" stands at or after this position
  enum { unknown, yes, no } page_has_head_end_ = unknown;
  bool met_open_quote_ = false;
  bool met_tag_past_head_end_ = false;
};
