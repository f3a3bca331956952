// Fuzzes the head meta reader on arbitrary page bytes: every key and value is a piece of the page
// that no quote or ">" ends early, and attribute_value gives a piece of its tag.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files.h"
#include "fuzz_check.h"
#include "head_metas.h"

namespace {

bool holdsAttributeEnd(const text& t) {
  return t.view().find_first_of("'\">") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const array metas = head_metas_of_lines(lines_from_bytes(bytes));
  const array from_views = head_metas_of_lines(line_views(bytes));
  FUZZ_CHECK(from_views.size() == metas.size());
  for (int32_t i = 0; i < metas.size(); ++i) {
    const text key = metas.key_at(i);
    const text value = metas.value_at(i).to_text();
    FUZZ_CHECK(!key.is_empty());
    FUZZ_CHECK(!holdsAttributeEnd(key) && !holdsAttributeEnd(value));
    FUZZ_CHECK(metas.has_key(key));
    FUZZ_CHECK(from_views.key_at(i).str() == key.str() &&
               from_views.value_at(i).to_text().str() == value.str());
  }

  // The first byte splits the rest into an attribute name and a tag.
  if (size == 0) return 0;
  const size_t name_length = std::min<size_t>(data[0] % 16, size - 1);
  const text name(bytes.substr(1, name_length));
  const text tag(bytes.substr(1 + name_length));
  const text value = attribute_value(tag, name);
  FUZZ_CHECK(!holdsAttributeEnd(value));
  FUZZ_CHECK(value.is_empty() || tag.contains(value));
  if (tag.find_nocase(name) == -1) FUZZ_CHECK(value.is_empty());
  return 0;
}
