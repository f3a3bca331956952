// Fuzzes the settings reader on arbitrary file bytes, with both separators: keys and values are
// trimmed, a key never holds its separator, the key logfile only names the log file, and there
// are never more entries than lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "runtime/files.h"
#include "runtime/platform.h"
#include "sitehelpers/output.h"
#include "sitehelpers/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string program = scratchPath("program");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(platform::write_file(program + ".ini", bytes));
  const int32_t line_count = lines_from_bytes(bytes).size();

  for (const SettingsSeparator separator :
       {SettingsSeparator::colonOrEquals, SettingsSeparator::equalsOnly}) {
    Output output{text()};
    output.setLogSwitch(true);  // keeps the "file not loaded" line off the console
    const array settings = readSettings(text(program), output, separator, {kGeneratorKeys});
    FUZZ_CHECK(settings.size() <= line_count);
    for (int32_t i = 0; i < settings.size(); ++i) {
      const text key = settings.key_at(i);
      const text value = settings.value_at(i).to_text();
      FUZZ_CHECK(key.str() == key.trim().str() && value.str() == value.trim().str());
      FUZZ_CHECK(key.str() != "logfile");
      FUZZ_CHECK(!key.contains(separator == SettingsSeparator::equalsOnly ? "=" : ":"));
    }
    FUZZ_CHECK(output.logFile().str() == output.logFile().trim().str());
    MetaDefaults defaults;
    applySettings(settings, defaults);
    FUZZ_CHECK(!defaults.author.is_empty() && !defaults.language.is_empty());
  }
  return 0;
}
