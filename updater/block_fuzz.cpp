// Fuzzes the block replacement on arbitrary target and model bytes, with the default tags or
// short tags taken from the input: when the target lacks a tag, or holds its end tag above its
// start tag, it stays as it was; otherwise every line outside the block is kept byte for byte and
// the block lines stand in place of the old ones, the last given a line end only when it had none.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "runtime/files.h"
#include "updater/block.h"

namespace {

bool sameLines(const array& a, int32_t a_from, const array& b, int32_t b_from, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (a.value_at(a_from + i).as_text().str() != b.value_at(b_from + i).as_text().str())
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  BlockTags tags;
  if (provider.ConsumeBool()) {
    tags.start = text(provider.ConsumeRandomLengthString(8));
    tags.end = text(provider.ConsumeRandomLengthString(8));
  }
  const array model = lines_from_bytes(provider.ConsumeRandomLengthString());
  const array before = lines_from_bytes(provider.ConsumeRemainingBytesAsString());

  // The model's block, as the updater takes it.
  const int32_t s = tagLine(model, tags.start);
  const int32_t e = tagLine(model, tags.end);
  if (s == -1 || e == -1 || e < s) return 0;
  const array block = model.slice(s, e, true);
  FUZZ_CHECK(block.size() == e - s + 1);

  array lines(before);
  const int32_t ts = tagLine(before, tags.start);
  const int32_t te = tagLine(before, tags.end);
  const bool replaced = replaceBlock(lines, tags, block);
  FUZZ_CHECK(replaced == (ts != -1 && te != -1 && te >= ts));
  if (!replaced) {
    FUZZ_CHECK(lines.size() == before.size() && sameLines(lines, 0, before, 0, before.size()));
    return 0;
  }
  const int32_t after = before.size() - te - 1;  // lines below the old block
  FUZZ_CHECK(lines.size() == ts + block.size() + after);
  FUZZ_CHECK(sameLines(lines, 0, before, 0, ts));
  FUZZ_CHECK(sameLines(lines, ts, block, 0, block.size() - 1));
  FUZZ_CHECK(sameLines(lines, ts + block.size(), before, te + 1, after));

  const std::string& last = block.value_at(block.size() - 1).as_text().str();
  const std::string& put = lines.value_at(ts + block.size() - 1).as_text().str();
  const std::string& old_end = before.value_at(te).as_text().str();
  if (last.ends_with('\n') || !old_end.ends_with('\n'))
    FUZZ_CHECK(put == last);
  else
    FUZZ_CHECK(put == last + "\n" || put == last + "\r\n");
  return 0;
}
