// Fuzzes the link scan on arbitrary page bytes: every link is a trimmed, non-empty value that does
// not begin with "#"; lowered, the links are those of the lowered page; and no link alone reaches
// an absolute path. Every value of every use stands where its offset says: an anchor or a
// redirect byte for byte, a link or reference from its first byte on, in increasing order.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "sitehelpers/links.h"
#include "sitehelpers/paths.h"

namespace {

void checkValue(std::string_view value) {
  FUZZ_CHECK(value == trim_view(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const int32_t start = provider.ConsumeIntegral<int32_t>();
  const std::string page = provider.ConsumeRemainingBytesAsString();

  std::string lowered_page = page;
  for (char& c : lowered_page) c = lower_ascii(c);
  const array lowered_links = scanLinks(lowered_page);

  const array links = scanLinks(page);
  FUZZ_CHECK(links.size() == lowered_links.size());
  for (int32_t i = 0; i < links.size(); ++i) {
    const text link = links.value_at(i).as_text();
    FUZZ_CHECK(!link.is_empty() && link.view()[0] != '#');
    checkValue(link.view());
    FUZZ_CHECK(link.lower().str() == lowered_links.value_at(i).as_text().str());
    for (const text& name : {link, normalizePath(link)}) {
      const text path = pathUnderStart(text(), name);
      FUZZ_CHECK(path.is_empty() || (path.view()[0] != '/' && path.view()[0] != '\\'));
    }
  }
  checkValue(readAttributeValue(page, static_cast<size_t>(start)));

  size_t last = 0;
  forEachAttribute(page, kLink | kReference | kAnchor | kRedirect, [&](const PageAttribute& a) {
    FUZZ_CHECK(a.offset >= last && a.offset <= page.size());
    last = a.offset;
    if (a.use == kAnchor || a.use == kRedirect) {
      FUZZ_CHECK(page.compare(a.offset, a.value.size(), a.value) == 0);
    } else {
      FUZZ_CHECK(!a.value.empty() && a.offset < page.size() && page[a.offset] == a.value[0]);
      checkValue(a.value);
    }
  });
  return 0;
}
