// Fuzzes the link scan on arbitrary page bytes: the page text is the same from bytes and from
// lines, every link is a lowered, trimmed, non-empty value that no quote or ">" cuts and that
// does not begin with "#", and no link alone reaches an absolute path.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files.h"
#include "fuzz_check.h"
#include "links.h"
#include "paths.h"

namespace {

void checkValue(const text& value) {
  FUZZ_CHECK(value.str() == value.lower().str());
  FUZZ_CHECK(value.str() == value.trim().str());
  FUZZ_CHECK(value.view().find_first_of("'\">") == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const int32_t start = provider.ConsumeIntegral<int32_t>();
  const std::string page = provider.ConsumeRemainingBytesAsString();

  const text page_text = pageTextOfBytes(page);
  FUZZ_CHECK(page_text.str() == pageTextOfLines(lines_from_bytes(page)).str());

  const array links = scanLinks(page_text);
  for (int32_t i = 0; i < links.size(); ++i) {
    const text link = links.value_at(i).as_text();
    FUZZ_CHECK(!link.is_empty() && link.view()[0] != '#');
    checkValue(link);
    for (const text& name : {link, normalizePath(link)}) {
      const text path = pathUnderStart(text(), name);
      FUZZ_CHECK(path.is_empty() || (path.view()[0] != '/' && path.view()[0] != '\\'));
    }
  }
  checkValue(readAttributeValue(page_text, start));
  return 0;
}
