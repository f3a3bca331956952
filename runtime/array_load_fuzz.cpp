// Fuzzes array::load on arbitrary file bytes: the lines are those of lines_from_bytes, each piece
// at most 65,535 bytes and ending with a line feed unless it is a full piece or the last one, and
// for a file without a NUL byte, loading and then saving reproduces the file byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "runtime/array.h"
#include "runtime/files.h"
#include "runtime/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string original = scratchPath("original.html");
  static const std::string copy = scratchPath("copy.html");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(platform::write_file(original, bytes));

  array lines;
  lines.load(original.c_str());
  const array expected = lines_from_bytes(bytes);
  FUZZ_CHECK(lines.size() == expected.size());
  std::string joined;
  for (int32_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines.value_at(i).as_text().str();
    FUZZ_CHECK(line == expected.value_at(i).as_text().str());
    FUZZ_CHECK(line.size() <= 65535);
    FUZZ_CHECK(i == lines.size() - 1 || line.ends_with('\n') || line.find('\n') == line.npos);
    joined += line;
  }

  if (bytes.find('\0') != std::string_view::npos) return 0;
  FUZZ_CHECK(joined == bytes);
  FUZZ_CHECK(lines.save(copy.c_str()));
  std::string saved;
  FUZZ_CHECK(platform::read_file(copy, saved) == platform::read_result::read);
  FUZZ_CHECK(saved == bytes);
  return 0;
}
