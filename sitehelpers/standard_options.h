// How a console tool starts: the arguments that every tool answers alike, the pieces that the
// tools' own readings of their command lines share, and runTool, the one shape of a tool's main.
//
// "--help" prints the usage text and "--version" one line with the program's name and version,
// both on standard output, as GNU tools do; the program then ends with status 0. Only these exact
// forms count (not "--HELP", not "-help"), and on Windows "/?" as well, as Windows programs take
// it. A command line that a tool refuses is a usage error: a line that names the argument at
// fault, when there is one, and the usage text, both on standard error, and the status 1, before
// anything is read or written.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/array.h"
#include "runtime/platform.h"
#include "runtime/text.h"
#include "sitehelpers/exit_status.h"

enum class StandardOption { none, help, version };

// Prints each line and a line feed on `to`: how every tool prints its usage text.
void printUsageLines(std::FILE* to, std::initializer_list<std::string_view> lines);

// The first of the arguments after the program name (args[0]) that is exactly "--help" or
// "--version" (or, on Windows, "/?" for help); none when there is neither.
StandardOption findStandardOption(const std::vector<text>& args);

// A long option that a tool takes besides --help and --version: its name, such as "--check", and
// whether a value follows it, in the next argument or after "=" ("--settings=site.ini").
struct LongOption {
  const char* name;
  bool takes_value = false;
  bool repeated = false;  // each value kept: they come as an array of texts, in order
};

// Splits `args` (the program name first) into the long options of `accepted`, in `options` by name
// with their values ("" for an option without one; of an option given twice, the last value, but
// for a repeated one),
// and the other arguments, in their order and the program name first, in `rest`; --help and
// --version are left out of both. False, with the message in *err, when an argument begins with
// "--" and is none of them, is given a value it takes none of, or lacks its value: the end of the
// arguments, or an option where the value should be ("--settings -v"; "--settings=-v" names a file
// "-v").
bool splitLongOptions(const std::vector<text>& args, std::initializer_list<LongOption> accepted,
                      array& options, std::vector<text>& rest, std::string* err);

// The message for an argument that a tool takes for a mistyped option: "unknown option ARGUMENT",
// followed by "; did you mean X?" where X, one of the tool's long options, --help, --version or
// one of `words` (options that the tool reads whole, such as "-quiet"), is written nearly alike:
// with a dash too few or too many, in other letter case, or a letter wrong, missing, extra or
// swapped with the next.
std::string unknownOption(std::string_view argument, std::initializer_list<LongOption> long_options,
                          std::initializer_list<std::string_view> words = {});

// For updater and linkpager, which have no options of their own: false, with the message in *err,
// when an argument after the program name is an option (it begins with "-", or on Windows with
// "/" as well), so that a mistyped option never becomes the name of a file that they create or
// replace. `long_options` are those the tool takes, already taken out of `args`; they only help
// the message.
bool refuseOptionArguments(const std::vector<text>& args,
                           std::initializer_list<LongOption> long_options, std::string* err);

// Whether a run must begin no new page (or target): an interrupt asked it to stop (see
// platform::stop_requested), or its standard output can no longer be written (a reader that went
// away, a full disk), so that what it would do next could not be reported. The writes under way
// end either way, and checkedOutput then gives the status.
bool runMustStop();

// The status a console tool ends with once its standard output is flushed: `status`, or, when
// anything written there was lost (a full disk, a closed pipe), kExitFailed. The line
// "PROGRAM: standard output not written: REASON" on standard error says why, as GNU tools do,
// except for a closed pipe: a reader that stopped reading (`headreader page | head`) is no fault
// to report, as cat and grep leave it unsaid.
ExitStatus checkedOutput(ExitStatus status, const char* program);

// What a tool's main needs to know of it besides its options.
struct ToolInfo {
  const char* name;          // "headwriter", for its messages on standard error
  const char* version_line;  // what --version prints
  void (*print_usage)(std::FILE* to);
};

// Answers --help or --version, when the arguments (the program name first) hold one: true, with
// the usage text or the version line printed on standard output.
bool answerStandardOption(const ToolInfo& tool, const std::vector<text>& args);

// Answers a command line that the tool refuses: the line "PROGRAM: MESSAGE" when `message` is not
// empty, then the usage text, on standard error; returns kExitUsage.
ExitStatus refuseCommandLine(const ToolInfo& tool, const std::string& message);

// The main of every console tool: reads the command line once, with `parse` (which fills the
// tool's options from the arguments, the program's name first, or gives false and the message of
// a usage error), answers --help, --version and usage errors, or runs the tool with its options;
// returns the exit status.
template <typename Options>
int runTool(const ToolInfo& tool, bool (*parse)(const std::vector<text>&, Options*, std::string*),
            ExitStatus (*run)(const Options&), int argc, const char* const* argv) {
  const std::vector<text> args(argv, argv + argc);
  ExitStatus status = kExitDone;
  if (!answerStandardOption(tool, args)) {
    Options options;
    std::string err;
    if (parse(args, &options, &err)) {
      status = run(options);
      platform::end_if_stopped();  // an interrupted run ends as the signal ends it
    } else {
      status = refuseCommandLine(tool, err);
    }
  }
  return checkedOutput(status, tool.name);
}
