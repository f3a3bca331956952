#include "standard_options.h"

#include <cstdio>
#include <string_view>

namespace {

// The first argument after the program name that begins with "--" and is neither "--help" nor
// "--version"; nullptr when there is none.
const char* findUnknownLongOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--") && argument != "--help" && argument != "--version")
      return argv[i];
  }
  return nullptr;
}

}  // namespace

StandardOption findStandardOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return StandardOption::help;
    if (argument == "--version") return StandardOption::version;
  }
  return StandardOption::none;
}

bool answerStandardOption(int argc, const char* const* argv, void (*print_usage)(),
                          const char* version_line) {
  switch (findStandardOption(argc, argv)) {
    case StandardOption::help:
      print_usage();
      return true;
    case StandardOption::version:
      std::printf("%s\n", version_line);
      return true;
    case StandardOption::none:
      break;
  }
  return false;
}

bool answerLongOptions(int argc, const char* const* argv, void (*print_usage)(std::FILE* to),
                       const char* version_line, ExitStatus* status) {
  // The standard options win wherever they stand, as answerStandardOption lets them.
  switch (findStandardOption(argc, argv)) {
    case StandardOption::help:
      print_usage(stdout);
      *status = kExitDone;
      return true;
    case StandardOption::version:
      std::printf("%s\n", version_line);
      *status = kExitDone;
      return true;
    case StandardOption::none:
      break;
  }
  if (!findUnknownLongOption(argc, argv)) return false;
  print_usage(stderr);
  *status = kExitUsage;
  return true;
}

bool holdsDashArgument(const std::vector<text>& args) {
  for (const text& argument : args)
    if (!argument.is_empty() && argument.view().front() == '-') return true;
  return false;
}
