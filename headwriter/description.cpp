#include "headwriter/description.h"

#include <string>

#include "headwriter/body_scanner.h"

namespace {

constexpr size_t kDescriptionMinimum = 150;  // a longer segment is the description
constexpr size_t kDescriptionCut = 254;
constexpr size_t kDescriptionShortestCut = 140;

// The text with each line end (CR LF, LF or CR) made one blank, so that a description is written
// on one line and reads back as it was written.
std::string oneLine(std::string_view s) {
  std::string result;
  result.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    result += s[i] == '\r' || s[i] == '\n' ? ' ' : s[i];
  }
  return result;
}

// Where a segment longer than the minimum is cut: before the last blank from 141 to 254, at 140
// when there is none there, moved back to the start of a character it would split.
size_t cutAt(std::string_view segment, const page_encoding& encoding) {
  size_t n = segment.size();
  if (n <= kDescriptionCut) return n;
  n = kDescriptionCut;
  while (n > kDescriptionShortestCut && segment[n] != ' ') --n;
  if (encoding.is_utf8()) {
    while (n > 0 && is_utf8_continuation(segment[n])) --n;
    return n;
  }
  // A reference "&#N;" is at most ten bytes long.
  for (size_t at = n > 10 ? n - 10 : 0; at < n; ++at) {
    const size_t length = unheld_reference_at(segment, at, encoding);
    if (length != 0 && at + length > n) return at;
  }
  return n;
}

}  // namespace

text computeDescription(std::string_view page_bytes, const page_encoding& encoding) {
  text best;
  scanBody(page_bytes, ScanVariant::joins_inline_tags, encoding,
           [&](std::string_view segment, bool final) {
             if (!final && segment.size() > kDescriptionMinimum) {
               best = text(segment.substr(0, cutAt(segment, encoding)));
               return false;
             }
             if (segment.size() > static_cast<size_t>(best.length())) best = text(segment);
             return true;
           });
  return text(oneLine(best.view())).trim();
}
