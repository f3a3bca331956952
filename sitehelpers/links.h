// Link extraction: the values of every "href=" and then "src=" in a page's text, found by plain
// search without regard to letter case, not by parsing HTML. Both the generator and the report
// tool see exactly the same links in the same order.
//
// Values come as the page writes them, so that the file a link names is opened under that name;
// the tools lower a value where they print or compare it. Lowering changes one byte for one
// byte, so the links found, and where each ends, are those of the lowered page.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/array.h"
#include "runtime/text.h"

// The page text: the page's lines, each without its trailing white space, joined with nothing
// between them; letters as the page writes them. Empty when the file cannot be read.
text readPageText(const text& page_file);
// The same text made from the bytes of the page file, in the bytes' own memory: the page is
// never copied.
std::string pageTextOfBytes(std::string bytes);

// Calls fn(value) for each link value of the page text, in order of discovery: every "href="
// value, then the "src=" values that stand after the last "href="; empty values and values
// beginning with "#" are left out. The value views the page text.
void forEachLink(std::string_view page_text, const std::function<void(std::string_view)>& fn);
// The same values, as texts of a list.
array scanLinks(std::string_view page_text);

// The value that starts at `start`: "=" and blanks skipped, then at most one quote, then up to
// the next quote or ">"; trimmed, letters as written. It views the page text.
std::string_view readAttributeValue(std::string_view page_text, size_t start);
