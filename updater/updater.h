// The updater's run driver: reads the command line, the tags and the targets, takes the block of
// the model page and puts it into every target.
//
// Exit status 0, also after the usage text for a wrong number of arguments; 1 after the usage text
// for an argument that begins with "-"; 2 when some target could not be written.
#pragma once

#include <vector>

#include "output.h"
#include "text.h"

// Exit status after an argument that begins with "-": no file is read or written.
constexpr int kUpdaterBadArgument = 1;
// Exit status of a run in which some target could not be written.
constexpr int kUpdaterWriteFailed = 2;

// The fourteen lines of the usage text, on standard output.
void printUpdaterUsage();

// One run with the arguments that follow the program name; returns the exit status.
int runUpdater(const std::vector<text>& args);
