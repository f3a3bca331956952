#include "sitehelpers/settings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "runtime/files.h"
#include "sitehelpers/paths.h"

namespace {

// The name of the program whose settings file this is: the file part of its path without its
// extension ("headwriter" for "/usr/bin/headwriter", "updater" for "updater.ini").
text programName(const text& program_path) {
  return splitExtension(splitPath(program_path).get(1).to_text()).get(0).to_text();
}

// A line that tells why a settings file is not read or a key of it not taken: through `output`,
// or on standard error when `output` prints nothing.
void tell(Output& output, const text& line) {
  if (output.silent())
    std::fprintf(stderr, "%s\n", line.chars());
  else
    output.print(line);
}

// Why the file is not to be read, as ssh and git refuse such files: the empty text when it is
// this user's (or root's) and no one else may write it.
text refusalOf(const text& file) {
  file_keepers keepers;
  if (!keepers_of_file(file.chars(), keepers)) return text();
  if (!keepers.owned_by_user_or_root) return "it is owned by another user";
  if (keepers.writable_by_others) return "others may write it";
  return text();
}

// Whether `folder` is `top` or lies below it.
bool within(const std::filesystem::path& folder, const std::filesystem::path& top) {
  return std::mismatch(top.begin(), top.end(), folder.begin(), folder.end()).first == top.end();
}

}  // namespace

array readSettings(const text& program_name, Output& output, SettingsSeparator separator) {
  return readSettingsFile(changeExtension(program_name, "ini"), output, separator,
                          SettingsSource::program);
}

text siteSettingsFile(const text& folder, const text& current_folder, const text& name,
                      const text& root) {
  std::filesystem::path at(folder.is_empty() ? "." : folder.str());
  if (at.is_relative()) at = std::filesystem::path(current_folder.str()) / at;
  at = at.lexically_normal();
  const std::filesystem::path top(root.str());
  if (!root.is_empty()) {
    at = std::filesystem::path(real_folder(at.string().c_str()).str());
    if (at.empty() || !within(at, top)) return text();
  }
  for (;;) {
    const text candidate(joinPath(text(at.generic_string()), name));
    if (file_exists(candidate.chars()) && file_kind(candidate.chars()).str() == "file")
      return candidate;
    if (!root.is_empty() && at == top) return text();
    if (!at.has_relative_path() || at == at.parent_path()) return text();
    at = at.parent_path();
  }
}

array readSettingsFile(const text& file, Output& output, SettingsSeparator separator,
                       SettingsSource source, bool* refused) {
  array settings;
  const text program_name = file;
  if (!file_exists(file.chars())) return settings;
  const text refusal = refusalOf(file);
  if (!refusal.is_empty()) {
    tell(output, "Settings file " + file + " not read: " + refusal);
    if (refused) *refused = true;
    return settings;
  }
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
    const bool reaching = key.str() == "logfile" || key.str() == "root";
    if (reaching && source != SettingsSource::program) {
      if (source == SettingsSource::named)
        tell(output, "Settings file " + file + ": " + key +
                         " ignored, only the settings file beside the program sets it");
    } else if (key.str() == "logfile") {
      output.setLogFile(log_file_path(programName(program_name).view(), value));
    } else {
      settings.set(key, value);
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
