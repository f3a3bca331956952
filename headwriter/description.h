// The description of a page: a passage of its body text, as the body scanner reads it.
#pragma once

#include <string_view>

#include "runtime/page_characters.h"
#include "runtime/page_encoding.h"
#include "runtime/text.h"

// The description of the page's bytes, whose encoding is `encoding`: the first body segment
// longer than 150 characters, cut before a blank at most 254 characters in (or at 140 when the
// stretch from 141 to 254 holds none), or else the longest segment (the first of several as
// long), the last one that the scan leaves pending included and never cut. Each line end in it
// is one blank, so that it is written on one line; trimmed. A cut never splits a character: a
// UTF-8 one, or a reference that stands for one the encoding cannot hold.
text computeDescription(std::string_view page_bytes, const page_encoding& encoding);

// The description of the summary mode, made of `prose`, the opening of a page's main text (see
// page_opening.h), in the encoding of `characters`: the whole of it when it holds at most
// `length` characters and ends a sentence; else cut at the last end of a sentence within them
// that leaves at least a third of them (".", "!", "?" or "…", a closing quote or bracket after it,
// then a blank and no lower-case letter, or the end); else, when it holds more, at the last blank
// within them, with "…" after the words; else whole, but for a comma, a semicolon or a colon that
// ends it, which "…" replaces.
text summaryDescription(std::string_view prose, const page_characters& characters, size_t length);

// Whether `prose` holds the end of a sentence (as summaryDescription finds them), or ends with a
// colon (it opens a list).
bool holdsASentence(std::string_view prose, const page_characters& characters);

// `description` without the "…" that summaryDescription puts after the words it cuts, so that the
// keywords are worked out from its words alone.
std::string_view withoutEllipsis(std::string_view description, const page_encoding& encoding);
