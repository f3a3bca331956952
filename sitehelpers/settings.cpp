#include "sitehelpers/settings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/files.h"
#include "sitehelpers/paths.h"

namespace {

// The name of the program whose settings file this is: the file part of its path without its
// extension ("headwriter" for "/usr/bin/headwriter", "updater" for "updater.ini").
text programName(const text& program_path) {
  return splitExtension(splitPath(program_path).get(1).to_text()).get(0).to_text();
}

// A problem of a settings file, on standard error: the run goes on.
void reportSettingsProblem(const text& line) {
  writeShown(stderr, (line + "\n").view());
}

}  // namespace

array readSettings(const text& program_name, Output& output, SettingsSeparator separator,
                   const SettingsKeys& keys) {
  return readSettingsFile(changeExtension(program_name, "ini"), output, separator, true, keys);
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
                       bool log_file_allowed, const SettingsKeys& keys) {
  array settings;
  if (!file_exists(file.chars())) return settings;
  std::string bytes;
  if (readSettingsBytes(file.chars(), bytes) == SettingsRead::too_big) {
    reportSettingsProblem(file + ": not read, it is larger than 1 MB");
    return settings;
  }
  const std::string content = settingsText(bytes);
  if (content.empty()) {
    output.print(file + " file not loaded");
    return settings;
  }
  line_reader lines(content);
  int32_t line_number = 1;
  for (std::string_view line; lines.next(line); line_number += line.ends_with('\n')) {
    std::string_view key, value;
    if (!splitSettingsLine(line, separator, &key, &value)) continue;
    const bool known = std::find(keys.known.begin(), keys.known.end(), key) != keys.known.end();
    text problem;
    if (!known && !key.starts_with('#') && !key.starts_with(';'))
      problem = "unknown key \"" + text(key) + "\"";
    else if (known && keys.problem)
      problem = keys.problem(key, value);
    if (!problem.is_empty()) reportSettingsProblem(file + ":" + text(line_number) + ": " + problem);
    if (known && key == "logfile") {
      if (log_file_allowed) output.setLogFile(log_file_path(programName(file).view(), text(value)));
    } else {
      settings.set(text(key), text(value));
    }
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
