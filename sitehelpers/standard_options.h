// The arguments that every console tool answers alike. "--help" prints the usage text and
// "--version" one line with the program's name and version, both on standard output, as GNU tools
// do; the program then ends with status 0. Only these exact forms count (not "--HELP", not
// "-help"); every other argument keeps the meaning that its tool gives it.
#pragma once

#include <cstdio>
#include <vector>

#include "exit_status.h"
#include "text.h"

enum class StandardOption { none, help, version };

// The first of the arguments after the program name (argv[1] to argv[argc - 1]) that is exactly
// "--help" or "--version"; none when there is neither.
StandardOption findStandardOption(int argc, const char* const* argv);

// Answers the standard option among the arguments: --help with `print_usage`, --version with
// `version_line` and a line end. False, with nothing printed, when the arguments hold neither; the
// caller then runs as usual, and otherwise ends with status 0.
bool answerStandardOption(int argc, const char* const* argv, void (*print_usage)(),
                          const char* version_line);

// answerStandardOption for a tool that takes no other option beginning with "--" (headwriter,
// headreader): such an option is answered with the usage text on standard error and the status 1,
// before anything is read or written, so that "--dry-run" never becomes a run that rewrites the
// site. True, with the status in `status`, when the command line was answered either way.
bool answerLongOptions(int argc, const char* const* argv, void (*print_usage)(std::FILE* to),
                       const char* version_line, ExitStatus* status);

// Whether one of the arguments begins with "-". updater and linkpager have no options of that
// form; they answer such an argument with their usage text and the status 1, so that a mistyped
// option never becomes the name of a file that they create or replace.
bool holdsDashArgument(const std::vector<text>& args);
