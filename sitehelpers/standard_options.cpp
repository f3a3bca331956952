#include "standard_options.h"

#include <cstdio>
#include <string_view>

StandardOption findStandardOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return StandardOption::help;
    if (argument == "--version") return StandardOption::version;
  }
  return StandardOption::none;
}

const char* findUnknownLongOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--") && argument != "--help" && argument != "--version")
      return argv[i];
  }
  return nullptr;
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

bool holdsDashArgument(const std::vector<text>& args) {
  for (const text& argument : args)
    if (!argument.is_empty() && argument.view().front() == '-') return true;
  return false;
}
