// Fuzzes the block replacement on arbitrary target and model bytes, with the default tags or
// short tags taken from the input: when the target lacks a tag, or holds its end tag above its
// start tag, it stays as it was; otherwise every byte outside the block's lines is kept and the
// block stands in place of the old lines, its last line given a line end only when it had none.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "updater/block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  BlockTags tags;
  if (provider.ConsumeBool()) {
    tags.start = text(provider.ConsumeRandomLengthString(8));
    tags.end = text(provider.ConsumeRandomLengthString(8));
  }
  const std::string model = provider.ConsumeRandomLengthString();
  std::string before = provider.ConsumeRemainingBytesAsString();
  // The updater never rewrites a page that holds a NUL byte.
  before.erase(std::remove(before.begin(), before.end(), '\0'), before.end());

  // The model's block, as the updater takes it: its lines from tag to tag.
  const auto s = tagLine(model, tags.start);
  const auto e = tagLine(model, tags.end);
  if (!s || !e || e->data() < s->data()) return 0;
  const std::string block(s->data(), static_cast<size_t>(e->data() + e->size() - s->data()));
  if (block.find('\0') != std::string::npos) return 0;  // its lines would be cut there

  std::string page = before;
  const auto ts = tagLine(before, tags.start);
  const auto te = tagLine(before, tags.end);
  const bool replaced = replaceBlock(page, tags, block);
  FUZZ_CHECK(replaced == (ts && te && te->data() >= ts->data()));
  if (!replaced) {
    FUZZ_CHECK(page == before);
    return 0;
  }
  const size_t from = static_cast<size_t>(ts->data() - before.data());
  const size_t to = static_cast<size_t>(te->data() + te->size() - before.data());
  FUZZ_CHECK(page.compare(0, from, before, 0, from) == 0);
  FUZZ_CHECK(page.compare(page.size() - (before.size() - to), std::string::npos, before, to) == 0);
  const std::string put = page.substr(from, page.size() - from - (before.size() - to));
  if (block.ends_with('\n') || !te->ends_with('\n'))
    FUZZ_CHECK(put == block);
  else
    FUZZ_CHECK(put == block + "\n" || put == block + "\r\n");
  return 0;
}
