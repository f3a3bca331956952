// The settings file: an optional file beside the program, named after it with the extension
// "ini", of key and value lines (white space around both ignored, lines without a separator
// skipped). The key `logfile` names the log file; the generator takes its meta defaults from the
// keys `author`, `robots`, `language` and `revisit` (case-sensitive).
#pragma once

#include "array.h"
#include "output.h"
#include "text.h"

// How a line is split: the generator splits at the first ":" or, without one, at the first "=";
// the report tool at the first "=" only.
enum class SettingsSeparator { colonOrEquals, equalsOnly };

// Reads the settings file of `program_name` into an array keyed by key (values are texts). A
// `logfile` line sets the log file name of `output` instead, as log_file_path takes it (a value
// that begins with "~/" is taken from the home directory, as the shell would take it). An empty
// settings file is reported through `output` as its name and " file not loaded" (the tools'
// message, printed here by design); a missing one is silent.
array readSettings(const text& program_name, Output& output, SettingsSeparator separator);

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
