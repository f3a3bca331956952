// Fuzzes the body scanner in both variants, and the description and keywords built from it, on
// arbitrary page bytes: no segment holds a "<" (it always opens a tag), the segments are those of
// the page with LF line ends, only the final segment of a description
// scan may be empty, the description is trimmed and holds no "<", and the keywords are at most 50
// non-empty words joined with ", ", none holding a comma itself; the description and the keywords
// are those of the page with LF line ends. The opening of the summary mode holds no run of blanks
// nor one at an end, no more bytes than asked, and its description is a start of it, of no more
// characters than asked; every keyword is a word.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "headwriter/body_scanner.h"
#include "headwriter/description.h"
#include "headwriter/keywords.h"
#include "headwriter/page_opening.h"
#include "runtime/page_characters.h"
#include "runtime/page_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const page_encoding encoding = page_encoding_of(bytes);
  // The page with LF line ends: without the CRs that come right before an LF.
  std::string lf;
  for (size_t i = size; i-- > 0;)
    if (bytes[i] != '\r' || lf.empty() || lf.back() != '\n') lf += bytes[i];
  std::reverse(lf.begin(), lf.end());

  for (const ScanVariant variant :
       {ScanVariant::joins_inline_tags, ScanVariant::splits_at_every_tag}) {
    const auto segments = [&](std::string_view page) {
      std::vector<std::string> result;
      scanBody(page, variant, encoding, [&](std::string_view segment, bool final) {
        FUZZ_CHECK(final || !segment.empty());
        FUZZ_CHECK(!final || variant == ScanVariant::joins_inline_tags);
        FUZZ_CHECK(segment.find('<') == std::string_view::npos);
        result.emplace_back(segment);
        return result.size() % 7 != 0;  // a description scan stops early now and then
      });
      return result;
    };
    FUZZ_CHECK(segments(bytes) == segments(lf));
  }

  const text description = computeDescription(bytes, encoding);
  FUZZ_CHECK(description.str() == description.trim().str());
  FUZZ_CHECK(!description.contains("<"));
  const text keywords = computeKeywords(text(), description, bytes, encoding, StopWords());
  FUZZ_CHECK(computeDescription(lf, encoding).str() == description.str());
  FUZZ_CHECK(computeKeywords(text(), description, lf, encoding, StopWords()).str() ==
             keywords.str());
  int32_t words = 0;
  for (size_t start = 0; !keywords.is_empty();) {
    const size_t end = std::min(keywords.view().find(", ", start), keywords.view().size());
    const std::string_view word = keywords.view().substr(start, end - start);
    FUZZ_CHECK(!word.empty() && word.find(',') == std::string_view::npos);
    ++words;
    if (end == keywords.view().size()) break;
    start = end + 2;
  }
  FUZZ_CHECK(words <= 50);

  const page_characters characters(encoding);
  const size_t length = 20 + size % 140;
  const PageOpening opening = readPageOpening(bytes, characters, {true, 50, 10 * (length + 1)});
  FUZZ_CHECK(opening.prose.size() <= 10 * (length + 1) && opening.title.size() <= 1024);
  for (const std::string& text : {opening.prose, opening.title})
    FUZZ_CHECK(text.find("  ") == std::string::npos && trim_view(text).size() == text.size());
  const text summary = summaryDescription(opening.prose, characters, length);
  FUZZ_CHECK(characters.count(summary.view()) <= length);
  const std::string_view words_of_it = withoutEllipsis(summary.view(), encoding);
  FUZZ_CHECK(opening.prose.compare(0, words_of_it.size(), words_of_it) == 0);
  const text summary_keywords =
      computeKeywords(text(), text(words_of_it), bytes, encoding, StopWords());
  for (size_t start = 0; !summary_keywords.is_empty();) {
    const std::string_view all = summary_keywords.view();
    const size_t end = std::min(all.find(", ", start), all.size());
    FUZZ_CHECK(characters.is_word(all.substr(start, end - start)));
    if (end == all.size()) break;
    start = end + 2;
  }
  return 0;
}
