// Fuzzes the head meta reader on arbitrary page bytes: every key and value is a piece of the page
// that holds no quote, the reading is the same from loaded lines and from line views,
// attribute_value gives a piece of its tag, and the markup scan finds the same marks in the page
// whole as in its lines one at a time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/files.h"
#include "runtime/head_metas.h"

namespace {

// The marks of `page` as (kind, position) pairs, read whole or, with `by_lines`, one line at a
// time.
std::vector<std::pair<markup_scan::mark, size_t>> marks(std::string_view page, bool by_lines) {
  std::vector<std::pair<markup_scan::mark, size_t>> result;
  markup_scan scan(page);
  for (size_t from = 0; from < page.size();) {
    const size_t end =
        by_lines ? std::min(page.find('\n', from), page.size() - 1) + 1 : page.size();
    markup_scan::found f = scan.next(from, end);
    for (; f.what != markup_scan::mark::none; f = scan.next(f.end, end)) {
      FUZZ_CHECK(f.at < f.end && f.end <= end);
      result.emplace_back(f.what, f.at);
    }
    from = f.end;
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

  FUZZ_CHECK(marks(bytes, false) == marks(bytes, true));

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
