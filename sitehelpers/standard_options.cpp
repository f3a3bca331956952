/*
 * Reads the arguments that console tools answer alike, splits long options from the rest, and
 * words the messages for what is refused. In runTool, answerStandardOption comes first, then the
 * tool's own parse, which may use splitLongOptions and refuseOptionArguments, and checkedOutput
 * comes last, when the output is complete. Both of those readers take their message for an unknown
 * option from unknownOption, which picks its suggestion by edit distance.
 */
#include "sitehelpers/standard_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "runtime/platform.h"

namespace {

// On Windows, where "/" begins an option, "/?" asks for help, as it does of Windows' own programs.
bool isWindowsHelp(std::string_view argument) {
  // The second test carries the platform's rule: where "/" begins no option, "/?" stays an
  // ordinary argument.
  return argument == "/?" && platform::is_option(argument);
}

// The name without the dashes or the slash that begin it, in lower case.
std::string bareName(std::string_view name) {
  // For a name of dashes alone, such as "--", the search gives npos; the minimum turns that into
  // the length, so substr returns an empty name instead of throwing.
  const size_t start = std::min(name.find_first_not_of("-/"), name.size());
  std::string bare(name.substr(start));
  for (char& c : bare) c = lower_ascii(c);
  return bare;
}

// How many letters must change (a letter put in, left out or replaced, or two neighbours swapped)
// to make `b` of `a`.
size_t editDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of `a` and the first j of `b`. The extra
  // row and column stand for the empty beginning, which costs one change for each letter.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // A swap counts as one change: "hlep" becomes "help" at d[1][1] + 1 = 1, where two
      // replacements would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

void printUsageLines(std::FILE* to, std::initializer_list<std::string_view> lines) {
  // `to` only chooses between the standard streams: whatever is not stderr means standard output.
  const platform::console_stream stream =
      to == stderr ? platform::console_stream::error : platform::console_stream::output;
  for (std::string_view line : lines) {
    platform::write_standard(stream, line);
    platform::write_standard(stream, "\n");
  }
}

StandardOption findStandardOption(const std::vector<text>& args) {
  // The scan knows nothing of options that take values, so "--settings --help" asks for help too.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view argument = args[i].view();
    if (argument == "--help" || isWindowsHelp(argument)) return StandardOption::help;
    if (argument == "--version") return StandardOption::version;
  }
  return StandardOption::none;
}

// After false, `options` and `rest` still hold what was read before the argument at fault, so a
// caller must not go on with them. `err` must point to a string.
bool splitLongOptions(const std::vector<text>& args, std::initializer_list<LongOption> accepted,
                      array& options, std::vector<text>& rest, std::string* err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view written = args[i].view();
    // Arguments with a single dash go to `rest` as well, for the tool to read itself.
    if (i == 0 || !written.starts_with("--")) {
      rest.push_back(args[i]);
      continue;
    }
    if (written == "--help" || written == "--version") continue;
    // Only the first "=" divides: "--settings=a=b" has the value "a=b". Without one, `equals` is
    // npos and substr takes the whole argument as the name.
    const size_t equals = written.find('=');
    const std::string_view name = written.substr(0, equals);
    const LongOption* option = nullptr;
    for (const LongOption& candidate : accepted)
      if (name == candidate.name) option = &candidate;
    if (!option) {
      *err = unknownOption(written, accepted);
      return false;
    }
    text value;
    if (equals != std::string_view::npos) {
      if (!option->takes_value) {
        *err = "option " + std::string(name) + " takes no value";
        return false;
      }
      value = text(written.substr(equals + 1));
    } else if (option->takes_value) {
      // The test for the end comes first, so that args[i + 1] is never read past the last
      // argument.
      if (i + 1 == args.size() || platform::is_option(args[i + 1].view())) {
        *err = "option " + std::string(name) + " needs a value";
        return false;
      }
      // Moving `i` on keeps the value from being read again as an argument of its own.
      value = args[++i];
    }
    if (option->repeated) {
      dyn& values = options.at(text(name));
      // The first value finds no array here and starts one; later values are added to it.
      if (!values.is(kind::array)) values = array();
      values.as_array().push(value);
    } else {
      options.set(text(name), value);
    }
  }
  return true;
}

std::string unknownOption(std::string_view argument, std::initializer_list<LongOption> long_options,
                          std::initializer_list<std::string_view> words) {
  // These are views of the callers' names, not copies; the closest is copied into the message
  // before the function returns.
  std::vector<std::string_view> known = {"--help", "--version"};
  for (const LongOption& option : long_options) known.push_back(option.name);
  known.insert(known.end(), words.begin(), words.end());
  const std::string given = bareName(argument);
  std::string_view closest;
  size_t closest_distance = 3;  // two letters amiss at most
  for (std::string_view candidate : known) {
    const std::string name = bareName(candidate);
    // A name of four letters allows one change (2 < 4) but not two (4 < 4 fails); one of five
    // letters allows two. Since only a smaller distance replaces the closest, the earlier name in
    // `known` wins a tie.
    const size_t distance = editDistance(given, name);
    // A short name needs more of its letters right: "-x" is close to nothing.
    if (distance < closest_distance && 2 * distance < name.size()) {
      closest = candidate;
      closest_distance = distance;
    }
  }
  std::string message = "unknown option " + std::string(argument);
  if (!closest.empty()) message += "; did you mean " + std::string(closest) + "?";
  return message;
}

bool refuseOptionArguments(const std::vector<text>& args,
                           std::initializer_list<LongOption> long_options, std::string* err) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (!platform::is_option(args[i].view())) continue;
    *err = unknownOption(args[i].view(), long_options);
    return false;
  }
  return true;
}

bool runMustStop() {
  return platform::stop_requested() || std::ferror(stdout) != 0;
}

ExitStatus checkedOutput(ExitStatus status, const char* program) {
  // Cleared so that a reason read below belongs to this flush. When only an earlier write failed,
  // errno may stay 0, and the message then gives no reason.
  errno = 0;
  if (platform::flush_standard(platform::console_stream::output) && !std::ferror(stdout))
    return status;
  // Copied at once, because later calls may change errno.
  const int error = errno;
  if (error == EPIPE || platform::is_closed_pipe(platform::console_stream::output))
    return kExitFailed;
  platform::write_standard(platform::console_stream::error,
                           std::string(program) + ": standard output not written" +
                               (error ? std::string(": ") + std::strerror(error) : "") + "\n");
  return kExitFailed;
}

bool answerStandardOption(const ToolInfo& tool, const std::vector<text>& args) {
  // A request for help or version is answered even when other arguments are wrong, since none of
  // them has been checked yet.
  switch (findStandardOption(args)) {
    case StandardOption::help:
      tool.print_usage(stdout);
      return true;
    case StandardOption::version:
      platform::write_standard(platform::console_stream::output,
                               std::string(tool.version_line) + "\n");
      return true;
    case StandardOption::none:
      break;
  }
  return false;
}

ExitStatus refuseCommandLine(const ToolInfo& tool, const std::string& message) {
  if (!message.empty())
    platform::write_standard(platform::console_stream::error,
                             std::string(tool.name) + ": " + message + "\n");
  tool.print_usage(stderr);
  return kExitUsage;
}
