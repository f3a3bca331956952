// The description of a page: a passage of its body text, as the body scanner reads it.
#pragma once

#include <string_view>

#include "runtime/page_encoding.h"
#include "runtime/text.h"

// The description of the page's bytes, whose encoding is `encoding`: the first body segment
// longer than 150 characters, cut before a blank at most 254 characters in (or at 140 when the
// stretch from 141 to 254 holds none), or else the longest segment (the first of several as
// long), the last one that the scan leaves pending included and never cut. Each line end in it
// is one blank, so that it is written on one line; trimmed. A cut never splits a character: a
// UTF-8 one, or a reference that stands for one the encoding cannot hold.
text computeDescription(std::string_view page_bytes, const page_encoding& encoding);
