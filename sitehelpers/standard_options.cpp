#include "sitehelpers/standard_options.h"

#include "runtime/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

StandardOption findStandardOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return StandardOption::help;
    if (argument == "--version") return StandardOption::version;
  }
  return StandardOption::none;
}

void printUsageLines(std::FILE* to, std::initializer_list<std::string_view> lines) {
  const platform::console_stream stream =
      to == stderr ? platform::console_stream::error : platform::console_stream::output;
  for (std::string_view line : lines) {
    platform::write_standard(stream, line);
    platform::write_standard(stream, "\n");
  }
}

bool answerStandardOption(int argc, const char* const* argv, void (*print_usage)(std::FILE* to),
                          const char* version_line) {
  switch (findStandardOption(argc, argv)) {
    case StandardOption::help:
      print_usage(stdout);
      return true;
    case StandardOption::version:
      platform::write_standard(platform::console_stream::output, std::string(version_line) + "\n");
      return true;
    case StandardOption::none:
      break;
  }
  return false;
}

bool splitLongOptions(const array& args, std::initializer_list<LongOption> accepted, array& options,
                      array& rest) {
  for (int32_t i = 0; i < args.size(); ++i) {
    const text argument = args.value_at(i).to_text();
    const std::string_view written = argument.view();
    if (i == 0 || !written.starts_with("--")) {
      rest.push(argument);
      continue;
    }
    if (written == "--help" || written == "--version") continue;
    const size_t equals = written.find('=');
    const std::string_view name = written.substr(0, equals);
    const LongOption* option = nullptr;
    for (const LongOption& candidate : accepted)
      if (name == candidate.name) option = &candidate;
    if (!option || (equals != std::string_view::npos && !option->takes_value)) return false;
    text value;
    if (equals != std::string_view::npos) {
      value = text(written.substr(equals + 1));
    } else if (option->takes_value) {
      if (++i == args.size()) return false;
      value = args.value_at(i).to_text();
    }
    options.set(text(name), value);
  }
  return true;
}

bool answerLongOptions(int argc, const char* const* argv, void (*print_usage)(std::FILE* to),
                       const char* version_line, std::initializer_list<LongOption> accepted,
                       ExitStatus* status) {
  // The standard options win wherever they stand, as answerStandardOption lets them.
  if (answerStandardOption(argc, argv, print_usage, version_line)) {
    *status = kExitDone;
    return true;
  }
  array options, rest;
  if (splitLongOptions(array(argv), accepted, options, rest)) return false;
  print_usage(stderr);
  *status = kExitUsage;
  return true;
}

bool runMustStop() {
  return platform::stop_requested() || std::ferror(stdout) != 0;
}

ExitStatus checkedOutput(ExitStatus status, const char* program) {
  errno = 0;
  if (platform::flush_standard(platform::console_stream::output) && !std::ferror(stdout))
    return status;
  const int error = errno;
  platform::write_standard(platform::console_stream::error,
                           std::string(program) + ": standard output not written" +
                               (error ? std::string(": ") + std::strerror(error) : "") + "\n");
  return kExitFailed;
}

bool holdsDashArgument(const std::vector<text>& args) {
  for (const text& argument : args)
    if (!argument.is_empty() && argument.view().front() == '-') return true;
  return false;
}
