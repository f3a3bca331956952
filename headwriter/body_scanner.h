// The body scanner: walks the lines of a page, finds the body, passes over tags, script blocks
// and server-side code blocks, decodes character references into the page's encoding, and hands
// the text between two tags to a consumer, one segment at a time, with LF line ends (a CR LF
// page gives what its LF copy gives). It works on plain lines and decides about scripts and the
// body by looking at whole lines; it never parses the document.
#pragma once

#include <functional>
#include <string_view>

#include "runtime/page_encoding.h"

// The two ways a body is scanned (the description is worked out from the first, the keywords from
// the second).
enum class ScanVariant {
  // "<script" and "/script" are looked for in the lowered line; the inline tags are removed
  // without ending a segment; the consumer may stop the scan and gets the pending segment when
  // the scan ends by itself.
  joins_inline_tags,
  // "<script" and "/script" only in lower case as written; every tag ends a segment; the
  // pending segment is dropped at the end.
  splits_at_every_tag,
};

// Called with each completed non-empty segment; `final` is true for the pending segment at the
// end of a joins_inline_tags scan (which may be empty). Returns whether the scan goes on (only
// that variant listens).
using SegmentConsumer = std::function<bool(std::string_view segment, bool final)>;

// Scans the page's bytes, read line by line as a line_reader gives them. A reference that stands
// between "&" and the next ";" on its line decodes into `encoding` (see page_encoding::append):
// each that HTML defines, "&nbsp;" to a blank; any other to a blank. The text after the body tag
// on its line is body text, up to a closing body tag on that line.
void scanBody(std::string_view page_bytes, ScanVariant variant, const page_encoding& encoding,
              const SegmentConsumer& consumer);
