#include "sitehelpers/settings.h"

#include <filesystem>

#include "runtime/files.h"
#include "sitehelpers/paths.h"

namespace {

// The name of the program whose settings file this is: the file part of its path without its
// extension ("headwriter" for "/usr/bin/headwriter", "updater" for "updater.ini").
text programName(const text& program_path) {
  return splitExtension(splitPath(program_path).get(1).to_text()).get(0).to_text();
}

}  // namespace

array readSettings(const text& program_name, Output& output, SettingsSeparator separator) {
  return readSettingsFile(changeExtension(program_name, "ini"), output, separator, true);
}

text siteSettingsFile(const text& folder, const text& current_folder, const text& name) {
  std::filesystem::path at(folder.is_empty() ? "." : folder.str());
  if (at.is_relative()) at = std::filesystem::path(current_folder.str()) / at;
  at = at.lexically_normal();
  for (;;) {
    const text candidate(joinPath(text(at.generic_string()), name));
    if (file_exists(candidate.chars()) && file_kind(candidate.chars()).str() == "file")
      return candidate;
    if (!at.has_relative_path() || at == at.parent_path()) return text();
    at = at.parent_path();
  }
}

array readSettingsFile(const text& file, Output& output, SettingsSeparator separator,
                       bool log_file_allowed) {
  array settings;
  const text program_name = file;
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
    if (key.str() == "logfile") {
      if (log_file_allowed)
        output.setLogFile(log_file_path(programName(program_name).view(), value));
    } else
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
