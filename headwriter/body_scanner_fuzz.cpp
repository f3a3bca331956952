// Fuzzes the body scanner in both variants, and the description and keywords built from it, on
// arbitrary page bytes: no segment holds a "<" (it always opens a tag), only the final segment of
// a description scan may be empty, the description is trimmed and holds no "<", and the keywords
// are at most 50 non-empty words joined with ", ", none holding a comma itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "headwriter/body_scanner.h"
#include "headwriter/encoding.h"
#include "headwriter/meta_page.h"
#include "runtime/files.h"
#include "sitehelpers/output.h"

namespace {

ScanTables tables() {
  ScanTables result;
  result.entities.set("lt", text("<"));
  result.entities.set("gt", text(">"));
  result.entities.set("eacute", text("\xC3\xA9"));
  result.entities.set("nbsp", text(" "));
  for (const char* tag : {"<b>", "<i>", "</b>", "</i>", "<br>"}) result.inline_tags.push(text(tag));
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScanTables kTables = tables();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  for (const ScanVariant variant :
       {ScanVariant::joins_inline_tags, ScanVariant::splits_at_every_tag}) {
    int32_t segments = 0;
    scanBody(bytes, variant, kTables, [&](std::string_view segment, bool final) {
      FUZZ_CHECK(final || !segment.empty());
      FUZZ_CHECK(!final || variant == ScanVariant::joins_inline_tags);
      FUZZ_CHECK(segment.find('<') == std::string_view::npos);
      return ++segments % 7 != 0;  // a description scan stops early now and then
    });
  }

  GeneratorSettings settings;
  Output output{text()};
  output.setLogSwitch(true);
  const PageEncoding encoding = pageEncoding(bytes);
  MetaPage page(text("page.html"), text("page.html"), bytes, encoding, 0, settings, output);
  const text description = page.computeDescription();
  FUZZ_CHECK(description.str() == description.trim().str());
  FUZZ_CHECK(!description.contains("<"));
  const text keywords = page.computeKeywords(text(), description);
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
  return 0;
}
