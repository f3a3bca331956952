// The arguments that every console tool answers alike. "--help" prints the usage text and
// "--version" one line with the program's name and version, both on standard output, as GNU tools
// do; the program then ends with status 0. Only these exact forms count (not "--HELP", not
// "-help"); every other argument keeps the meaning that its tool gives it.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "runtime/array.h"
#include "runtime/text.h"
#include "sitehelpers/exit_status.h"

enum class StandardOption { none, help, version };

// Prints each line and a line feed on `to`: how every tool prints its usage text.
void printUsageLines(std::FILE* to, std::initializer_list<std::string_view> lines);

// The first of the arguments after the program name (argv[1] to argv[argc - 1]) that is exactly
// "--help" or "--version"; none when there is neither.
StandardOption findStandardOption(int argc, const char* const* argv);

// Answers the standard option among the arguments: --help with `print_usage`, --version with
// `version_line` and a line end. False, with nothing printed, when the arguments hold neither; the
// caller then runs as usual, and otherwise ends with status 0.
bool answerStandardOption(int argc, const char* const* argv, void (*print_usage)(std::FILE* to),
                          const char* version_line);

// A long option that a tool takes besides --help and --version: its name, such as "--check", and
// whether a value follows it, in the next argument or after "=" ("--settings=site.ini").
struct LongOption {
  const char* name;
  bool takes_value = false;
};

// Splits `args` (the program name first) into the long options of `accepted`, in `options` by name
// with their values ("" for an option without one; of an option given twice, the last value),
// and the other arguments, in their order and the program name first, in `rest`. False when an
// argument begins with "--" and is none of them (nor --help or --version), or lacks its value.
bool splitLongOptions(const array& args, std::initializer_list<LongOption> accepted, array& options,
                      array& rest);

// answerStandardOption for a tool whose only options beginning with "--" are `accepted`
// (headwriter, headreader, updater): any other is answered with the usage text on standard error
// and the status 1, before anything is read or written, so that a mistyped "--dry-run" never
// becomes a run that rewrites the site. True, with the status in `status`, when the command line
// was answered either way.
bool answerLongOptions(int argc, const char* const* argv, void (*print_usage)(std::FILE* to),
                       const char* version_line, std::initializer_list<LongOption> accepted,
                       ExitStatus* status);

// Whether a run must begin no new page (or target): an interrupt asked it to stop (see
// platform::stop_requested), or its standard output can no longer be written (a reader that went
// away, a full disk), so that what it would do next could not be reported. The writes under way
// end either way, and checkedOutput then gives the status.
bool runMustStop();

// The status a console tool ends with once its standard output is flushed: `status`, or, when
// anything written there was lost (a full disk, a closed pipe), kExitFailed after the line
// "PROGRAM: standard output not written: REASON" on standard error, as GNU tools do.
ExitStatus checkedOutput(ExitStatus status, const char* program);

// Whether one of the arguments begins with "-". updater and linkpager have no options of that
// form; they answer such an argument with their usage text and the status 1, so that a mistyped
// option never becomes the name of a file that they create or replace.
bool holdsDashArgument(const std::vector<text>& args);
