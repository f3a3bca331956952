#include "sitehelpers/settings.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "runtime/files.h"
#include "sitehelpers/library_path.h"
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

// A line that tells why a settings file is not read or a key of it not taken: through `output`,
// or on standard error when `output` prints nothing.
void tell(Output& output, const text& line) {
  if (output.silent())
    reportSettingsProblem(line);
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

// Whether `directory` is `top` or lies below it.
bool within(const std::filesystem::path& directory, const std::filesystem::path& top) {
  return std::mismatch(top.begin(), top.end(), directory.begin(), directory.end()).first ==
         top.end();
}

// What is told of a key that the tool does not read. A ":" splits a line before an "=", so that
// "site_url=https://example.org/" gives the key "site_url=https": such a key, whose part before
// its "=" is known, is told with the line that sets it.
text unknownKeyProblem(std::string_view key, std::string_view value, const SettingsKeys& keys) {
  text problem = "unknown key \"" + text(key) + "\"";
  const size_t equals = key.find('=');
  if (equals == std::string_view::npos) return problem;
  const std::string_view meant = trim_view(key.substr(0, equals));
  if (std::find(keys.known.begin(), keys.known.end(), meant) == keys.known.end()) return problem;
  return problem + "; a \":\" ends a key first, so write " + text(meant) + ": " +
         text(trim_view(key.substr(equals + 1))) + ":" + text(value);
}

}  // namespace

array readSettings(const text& program_name, Output& output, SettingsSeparator separator,
                   const SettingsKeys& keys) {
  return readSettingsFile(changeExtension(program_name, "ini"), output, separator,
                          SettingsSource::program, keys);
}

text siteSettingsFile(const text& directory, const text& current_directory, const text& name,
                      const text& root) {
  std::filesystem::path at = libraryPath(directory.is_empty() ? "." : directory);
  if (at.is_relative()) at = libraryPath(current_directory) / at;
  at = at.lexically_normal();
  const std::filesystem::path top = libraryPath(root);
  if (!root.is_empty()) {
    at = libraryPath(real_dir(genericName(at).chars()));
    if (at.empty() || !within(at, top)) return text();
  }
  for (;;) {
    const text candidate(joinPath(genericName(at), name));
    if (file_exists(candidate.chars()) && file_kind(candidate.chars()).str() == "file")
      return candidate;
    if (!root.is_empty() && at == top) return text();
    if (!at.has_relative_path() || at == at.parent_path()) return text();
    at = at.parent_path();
  }
}

array readSettingsFile(const text& file, Output& output, SettingsSeparator separator,
                       SettingsSource source, const SettingsKeys& keys, bool* refused) {
  array settings;
  if (!file_exists(file.chars())) return settings;
  const text shown = shown_path(file);
  const text refusal = refusalOf(file);
  if (!refusal.is_empty()) {
    tell(output, "Settings file " + shown + " not read: " + refusal);
    if (refused) *refused = true;
    return settings;
  }
  std::string bytes;
  if (readSettingsBytes(file.chars(), bytes) == SettingsRead::too_big) {
    reportSettingsProblem(shown + ": not read, it is larger than 1 MB");
    return settings;
  }
  const std::string content = settingsText(bytes);
  if (content.empty()) {
    output.print(shown + " file not loaded");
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
      problem = unknownKeyProblem(key, value, keys);
    else if (known && keys.problem)
      problem = keys.problem(key, value);
    if (!problem.is_empty())
      reportSettingsProblem(shown + ":" + text(line_number) + ": " + problem);
    const bool reaching = known && (key == "logfile" || key == "root");
    if (reaching && source != SettingsSource::program) {
      if (source == SettingsSource::named)
        tell(output, "Settings file " + shown + ": " + text(key) +
                         " ignored, only the settings file beside the program sets it");
    } else if (known && key == "logfile") {
      output.setLogFile(log_file_path(programName(file).view(), text(value)));
    } else if (std::find(keys.repeated.begin(), keys.repeated.end(), key) != keys.repeated.end()) {
      dyn& values = settings.at(text(key));
      if (!values.is(kind::array)) values = array();
      values.as_array().push(text(value));
    } else {
      settings.set(text(key), text(value));
    }
  }
  return settings;
}

void applySettings(const array& settings, MetaDefaults& defaults) {
  const auto take = [&settings](const char* key, text& meta_default) {
    // The kind is tested before the value is read as text; anything else leaves the default
    // standing.
    const dyn& value = settings.get(key);
    if (value.is(kind::text) && value.as_text().truth()) meta_default = value.as_text();
  };
  take("author", defaults.author);
  take("robots", defaults.robots);
  take("language", defaults.language);
  take("revisit", defaults.revisit);
}
