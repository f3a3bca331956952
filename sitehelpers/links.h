// Link extraction: what counts as a link of a page, and what else in a page's tags names a file or
// a place in a page (the table kPageAttributes in links.cpp says which attribute is which). A link
// is the value of an "href" or "src" attribute of a tag (any tag, "<script src>" and "<img src>"
// as much as "<a href>"), in the order the attributes stand in the page, read as a browser reads a
// start tag: names in any letter case, blanks and line breaks around "=", a quoted value up to its
// own closing quote, an unquoted one up to a blank or ">". Text outside tags is no link, nor is
// text inside another attribute's value (onclick="location.href='x.html'"), nor anything in a
// comment or in the text of a script or style element. Both the generator and the report tool see
// exactly the same links in the same order.
//
// Values come as the page writes them, so that the file a link names is opened under that name;
// the tools lower a value where they print or compare it. A quoted value broken over lines is
// joined as the page text joins lines: each line loses its trailing white space and its line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/array.h"
#include "runtime/text.h"

// The page text: the page's lines, each without its trailing white space, joined with nothing
// between them; letters as the page writes them. Empty when the file cannot be read.
text readPageText(const text& page_file);

// What an attribute value is to the tools. The crawls follow links only; the link check looks at
// every reference, and finds the fragments of links among the anchors.
enum AttributeUse : unsigned {
  kLink = 1,       // href and src of any tag
  kReference = 2,  // srcset (each of its candidates), data of <object>, poster: files a page needs
  kAnchor = 4,     // id of any tag and name of <a>: a place in the page that a fragment names
  kRedirect = 8,   // http-equiv of <meta>: "refresh" sends the browser on to another page
};

// One attribute value of a page.
struct PageAttribute {
  AttributeUse use;
  std::string_view name;   // the attribute's name, in lower case
  std::string_view value;  // a link or reference as forEachLink gives it; others as written
  size_t offset;           // where the value begins in the page's bytes
};

// Calls fn for each attribute value of the page whose use is in `uses` (kLink | kAnchor, say), in
// page order. Links and references come as forEachLink gives them, but those beginning with "#"
// too; an anchor or a redirect comes as the page writes it, blanks and all, also when empty. The
// value views the page, or a buffer of the scan's own that lives until fn returns.
void forEachAttribute(std::string_view page, unsigned uses,
                      const std::function<void(const PageAttribute&)>& fn);

// Calls fn(value) for each link of the page, given as its bytes or as its page text, in page
// order; empty values and values beginning with "#" are left out. The value views the page, or a
// buffer of the scan's own that lives until fn returns.
void forEachLink(std::string_view page, const std::function<void(std::string_view)>& fn);
// The same values, as texts of a list.
array scanLinks(std::string_view page);

// The value of the attribute whose name ends at `start`: blanks, one "=" and blanks skipped, then
// a quoted value up to its own closing quote (or the end of the page text), or an unquoted one up
// to a blank or ">"; trimmed, letters as written. Empty when no "=" follows. It views the page
// text.
std::string_view readAttributeValue(std::string_view page_text, size_t start);
