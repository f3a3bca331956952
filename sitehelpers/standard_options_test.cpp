#include "sitehelpers/standard_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

StandardOption find(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "program");
  return findStandardOption(static_cast<int>(arguments.size()), arguments.data());
}

TEST(StandardOptions, OnlyTheExactLongFormsCountAndTheFirstWins) {
  struct Case {
    std::vector<const char*> arguments;
    StandardOption found;
  };
  const std::vector<Case> cases = {
      {{"--help"}, StandardOption::help},
      {{"--version"}, StandardOption::version},
      {{"-q", "page.html", "--help"}, StandardOption::help},
      {{"--version", "--help"}, StandardOption::version},
      {{}, StandardOption::none},
      {{"--HELP", "--Version"}, StandardOption::none},
      {{"-help", "-version", "-h", "-v"}, StandardOption::none},
      {{"--help=all", "--versions", "--", "help"}, StandardOption::none},
  };
  for (const Case& c : cases) {
    std::string arguments;
    for (const char* argument : c.arguments) arguments += std::string(argument) + " ";
    EXPECT_EQ(find(c.arguments), c.found) << arguments;
  }
  // The program's own name is no argument.
  const char* const argv[] = {"--help"};
  EXPECT_EQ(findStandardOption(1, argv), StandardOption::none);
}

TEST(StandardOptions, AnArgumentBeginningWithADash) {
  struct Case {
    std::vector<text> arguments;
    bool dash;
  };
  const std::vector<Case> cases = {
      {{"-"}, true},
      {{"site", "-list.txt"}, true},
      {{"--help"}, true},
      {{}, false},
      {{""}, false},
      {{"menu.html", "#b", "@-pages.txt"}, false},
      {{"site/-list.txt", "a-b.html"}, false},
  };
  for (const Case& c : cases) {
    std::string arguments;
    for (const text& argument : c.arguments) arguments += argument.str() + " ";
    EXPECT_EQ(holdsDashArgument(c.arguments), c.dash) << arguments;
  }
}

}  // namespace
