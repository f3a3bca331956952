// The updater's run driver: reads the command line, the tags and the targets, takes the block of
// the model page and puts it into every target.
//
// Exit status (see exit_status.h) kExitDone, also after the usage text for a wrong number of
// arguments; kExitUsage after the usage text for an argument that begins with "-", when no file is
// read or written; kExitFailed when some target could not be written.
#pragma once

#include <cstdio>
#include <vector>

#include "runtime/text.h"
#include "sitehelpers/exit_status.h"
#include "sitehelpers/output.h"

// The lines of the usage text, on `to`.
void printUpdaterUsage(std::FILE* to = stdout);

// One run with the arguments that follow the program name; returns the exit status.
ExitStatus runUpdater(const std::vector<text>& args);
