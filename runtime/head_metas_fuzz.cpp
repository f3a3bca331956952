// Fuzzes the head meta reader on arbitrary page bytes: the reading is the same from loaded lines
// and from line views, every key is not empty, each named tag stands whole and in order in the
// head, attribute_value gives a piece of its tag, and the markup scan's marks come in page order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/files.h"
#include "runtime/head_metas.h"
#include "runtime/page_encoding.h"

namespace {

// The marks of `page` as (kind, position) pairs; each lies in the page, after the one before.
std::vector<std::pair<markup_scan::mark, size_t>> marks(std::string_view page) {
  std::vector<std::pair<markup_scan::mark, size_t>> result;
  markup_scan scan(page);
  size_t last_end = 0;
  for (markup_scan::found f = scan.next(0); f.what != markup_scan::mark::none;
       f = scan.next(f.end)) {
    FUZZ_CHECK(last_end <= f.at && f.at < f.end && f.end <= page.size());
    last_end = f.end;
    result.emplace_back(f.what, f.at);
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const array metas = head_metas_of_lines(lines_from_bytes(bytes));
  const array from_views = head_metas_of_bytes(bytes);
  FUZZ_CHECK(from_views.size() == metas.size());
  for (int32_t i = 0; i < metas.size(); ++i) {
    const text key = metas.key_at(i);
    const text value = metas.value_at(i).to_text();
    FUZZ_CHECK(!key.is_empty());
    FUZZ_CHECK(metas.has_key(key));
    FUZZ_CHECK(from_views.key_at(i).str() == key.str() &&
               from_views.value_at(i).to_text().str() == value.str());
  }

  marks(bytes);

  // Each named tag stands whole in the page, in page order, before the head's end.
  const head_reading head = read_head(bytes, page_encoding_of(bytes));
  size_t last_end = 0;
  for (const head_meta_tag& tag : head.tags) {
    FUZZ_CHECK(!tag.name.is_empty());
    FUZZ_CHECK(last_end <= tag.start && tag.start < tag.end && tag.end <= size);
    FUZZ_CHECK(bytes[tag.start] == '<' && bytes[tag.end - 1] == '>');
    FUZZ_CHECK(head.head_end == std::string_view::npos || tag.end <= head.head_end);
    last_end = tag.end;
  }

  // The first byte splits the rest into an attribute name and a tag.
  if (size == 0) return 0;
  const size_t name_length = std::min<size_t>(data[0] % 16, size - 1);
  const text name(bytes.substr(1, name_length));
  const text tag(bytes.substr(1 + name_length));
  const text value = attribute_value(tag, name);
  FUZZ_CHECK(value.is_empty() || tag.contains(value));
  if (tag.find_nocase(name) == -1) FUZZ_CHECK(value.is_empty());
  return 0;
}
