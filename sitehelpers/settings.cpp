#include "settings.h"

#include "files.h"
#include "paths.h"
#include "platform.h"

namespace {

// A log file name as the shell would take it: a leading "~/" stands for the home directory. Any
// other name, and this one when no home directory is known, stays as written.
text withHomeDirectory(const text& name) {
  if (!name.view().starts_with("~/")) return name;
  const std::string home = platform::home_directory();
  if (home.empty()) return name;
  return text(home) + name.slice(1, -1, true);
}

}  // namespace

array readSettings(const text& program_name, Output& output, SettingsSeparator separator) {
  array settings;
  const text file = changeExtension(program_name, "ini");
  if (!file_exists(file.chars())) return settings;
  const array lines = load_lines(file.chars());
  if (lines.size() == 0) {
    output.print(file + " file not loaded");
    return settings;
  }
  for (int32_t i = 0; i < lines.size(); ++i) {
    const text line = lines.value_at(i).to_text().trim();
    int32_t at = separator == SettingsSeparator::colonOrEquals ? line.find(":") : -1;
    if (at == -1) at = line.find("=");
    if (at == -1) continue;
    const text key = line.slice(0, at, false).trim();
    const text value = line.slice(at + 1, -1, true).trim();
    if (key.str() == "logfile")
      output.setLogFile(withHomeDirectory(value));
    else
      settings.set(key, value);
  }
  return settings;
}

void applySettings(const array& settings, MetaDefaults& defaults) {
  const auto take = [&settings](const char* key, text& meta_default) {
    const dyn& value = settings.get(key);
    if (value.is(kind::text) && value.as_text().truth()) meta_default = value.as_text();
  };
  take("author", defaults.author);
  take("robots", defaults.robots);
  take("language", defaults.language);
  take("revisit", defaults.revisit);
}
