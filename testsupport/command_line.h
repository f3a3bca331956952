// Command lines for the tests of the tools' reading of their arguments: the program's name and
// the arguments as a parse takes them, and the arguments on one line for a test's messages.
#pragma once

#include <string>
#include <vector>

#include "runtime/text.h"

namespace testsupport {

inline std::vector<text> commandLine(const char* program,
                                     const std::vector<const char*>& arguments) {
  std::vector<text> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return args;
}

inline std::string shown(const std::vector<const char*>& arguments) {
  std::string line;
  for (const char* argument : arguments) line += std::string(argument) + " ";
  return line;
}

}  // namespace testsupport
