// The settings file: an optional file beside the program, named after it with the extension
// "ini" (for headwriter also one of the site's own, which sets the keys it holds), of key and value
// lines (white space around both ignored, lines without a separator skipped; see
// settings_lines.h). The key `logfile` names the log file; the generator takes its meta defaults
// from the keys `author`, `robots`, `language` and `revisit` (case-sensitive).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "runtime/array.h"
#include "runtime/text.h"
#include "sitehelpers/output.h"
#include "sitehelpers/settings_lines.h"

// What a tool's settings file holds: the keys that the tool reads and, when given, what is wrong
// with a value of one of them (the empty text when nothing is).
struct SettingsKeys {
  std::vector<std::string_view> known;
  std::function<text(std::string_view key, std::string_view value)> problem = nullptr;
  // Known keys that a file may give on several lines, each adding one value: their values come
  // as an array of texts, in file order (of any other key, the last line counts).
  std::vector<std::string_view> repeated = {};
};

// The keys of the generator's settings file, which is also the site's own: the log, the root, the
// meta defaults, how the description, the keywords and the cards are written (see
// headwriter/publishing.h), and `ignore`, a pattern of targets that headreader --check leaves out.
inline const std::vector<std::string_view> kGeneratorKeys = {
    "logfile",  "root",     "author",      "robots",
    "language", "revisit",  "description", "description_length",
    "keywords", "site_url", "ignore"};

// Reads the settings file of `program_name` into an array keyed by key (values are texts). A
// `logfile` line, when `keys` knows that key, sets the log file name of `output` instead, as
// log_file_path takes it (a value that begins with "~/" is taken from the home directory, as the
// shell would take it). An empty settings file is reported through `output` as its name and
// " file not loaded" (the tools' message, printed here by design, as is the line of a file
// refused: see readSettingsFile); a missing one is silent.
//
// These are reported on standard error, also by design, and the rest of the file is read on: a
// key that `keys` does not know ("FILE:LINE: unknown key "autor""), but for a comment (a key that
// begins with "#" or ";"), and a value that `keys` finds wrong ("FILE:LINE: " and the problem).
// A file larger than kMostSettingsBytes is not read at all ("FILE: not read, it is larger than
// 1 MB").
array readSettings(const text& program_name, Output& output, SettingsSeparator separator,
                   const SettingsKeys& keys);

// Where a settings file comes from, which decides what it may set. The file beside the program
// is its user's (or, installed for every user, the machine's). A site's own file, found in its
// folders, and a file named by --settings may come from anyone who wrote the site, so neither
// decides where a tool writes its log or how far a run may reach: their keys `logfile` and `root`
// are left out (those of a named file with a line that says so).
enum class SettingsSource { program, site, named };

// The settings of the file `file`, read as readSettings reads them, the key `root` among them
// for the file beside the program. A file that another user than this one (or root) owns, or that
// others may write, is not read: a line "Settings file NAME not read: REASON" says so through
// `output` (on standard error when `output` is silent, as in --check), and `refused` (when given)
// is set.
array readSettingsFile(const text& file, Output& output, SettingsSeparator separator,
                       SettingsSource source, const SettingsKeys& keys, bool* refused = nullptr);

// The site's own settings file: `name` in `directory` or in the nearest folder above it that has
// one (as .editorconfig is found), but no folder above `root`, the real path of the site's root,
// when it is not empty (the search then climbs the real folders); the empty text when none has one.
// `directory` is taken from `current_directory` when it is relative.
text siteSettingsFile(const text& directory, const text& current_directory, const text& name,
                      const text& root = text());

// The meta tag defaults of the generator.
struct MetaDefaults {
  text author = "webmaster";
  text robots = "index, follow";
  text language = "english";
  text revisit = "5-days";
};

// Takes author, robots, language and revisit from the settings when their values are true as
// texts (not empty and not a number form equal to zero).
void applySettings(const array& settings, MetaDefaults& defaults);
