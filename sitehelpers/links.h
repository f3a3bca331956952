// Link extraction: the values of every "href=" and then "src=" in a page's text, found by plain
// search in the page's lower-cased text, not by parsing HTML. Both the generator and the report
// tool see exactly the same links in the same order.
#pragma once

#include <string_view>

#include "array.h"
#include "text.h"

// The page's lines, each without its trailing white space and lowered, joined with nothing
// between them. Empty when the file cannot be read.
text readPageText(const text& page_file);
// The same text built from lines already loaded.
text pageTextOfLines(const array& lines);
// The same text built from the bytes of the page file.
text pageTextOfBytes(std::string_view bytes);

// The link values in order of discovery: every "href=" value, then the "src=" values that stand
// after the last "href="; empty values and values beginning with "#" are left out.
array scanLinks(const text& page_text);

// The value that starts at `start`: "=" and blanks skipped, then at most one quote, then up to
// the next quote or ">"; lowered and trimmed.
text readAttributeValue(const text& page_text, int32_t start);
