// The head meta reader: the meta tags of a page's head as a dictionary from name to content.
//
// It works on the raw lines by plain substring search, not by parsing HTML: the head starts
// after the first "<head>" (any letter case, no attributes) and ends at "</head>" or at the end
// of the file; its lines are trimmed and joined with blanks, and each "<meta" … ">" in it with a
// non-empty name attribute gives one entry (a later tag of the same name replaces the content of
// the earlier one in its place). Keys are the names exactly as the page writes them.
#pragma once

#include <string_view>
#include <vector>

#include "array.h"
#include "text.h"

// The metas of the page file at `path`; empty when the file cannot be read.
array head_metas(const char* path);
// The same, from the page's lines as array::load gives them (REQUIRES: all texts), or as
// line_views gives them.
array head_metas_of_lines(const array& lines);
array head_metas_of_lines(const std::vector<std::string_view>& lines);

// The value of attribute `name` in a tag: after the first occurrence of the name (any case,
// anywhere in the tag), skip blanks, "=" and quotes, and take up to the next quote or ">".
// The empty text when the name does not occur.
text attribute_value(const text& tag, const text& name);
