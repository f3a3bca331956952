// The updater's run driver: reads the command line, the tags and the targets, takes the block of
// the model page and puts it into every target.
//
// Exit status (see exit_status.h) kExitDone, also after the usage text for a wrong number of
// arguments; kExitUsage after the usage text for an argument that begins with "-", when no file is
// read or written; kExitFailed when the source gives no block (it is missing, empty or lacks a
// tag), when the target folder or the list file named is not there, or when some target could not
// be written.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/text.h"
#include "sitehelpers/exit_status.h"
#include "sitehelpers/page_rewrite.h"
#include "sitehelpers/standard_options.h"
#include "updater/targets.h"

// The options of updater that begin with "--", besides --help and --version.
inline constexpr std::initializer_list<LongOption> kUpdaterLongOptions = {{"--check"}, {"--diff"}};

// What updater's command line asks for.
struct UpdaterOptions {
  UpdaterCommand command;         // the source, the letter and the targets
  RunMode mode = RunMode::write;  // --check, --diff
  bool usage = false;  // the arguments fit none of the command forms: the usage text, status 0
};

// Reads the command line (the program first): --check and --diff anywhere, then one of the
// command forms of readCommand. False, with the message in *err, when another argument begins as
// an option.
bool parseUpdaterOptions(const std::vector<text>& args, UpdaterOptions* options, std::string* err);

// The lines of the usage text, on `to`.
void printUpdaterUsage(std::FILE* to = stdout);

// One run; returns the exit status.
ExitStatus runUpdater(const UpdaterOptions& options);
