/*
 * Tests the reading of command lines on lists of arguments in memory, without starting a program.
 * Each list gets a program name in front, as the functions expect, and goes to the search for
 * standard options, the splitting of long options or the refusal of mistyped ones. Most tests walk
 * a table of cases and compare both the result and the exact message, so a change of wording or of
 * the allowed distance shows here.
 */
#include "sitehelpers/standard_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/array.h"
#include "testsupport/command_line.h"

namespace {

using testsupport::shown;

// Puts "program" in the place of args[0], which the functions under test pass over.
std::vector<text> commandLine(const std::vector<const char*>& arguments) {
  return testsupport::commandLine("program", arguments);
}

TEST(StandardOptions, OnlyTheExactLongFormsCountAndTheFirstWins) {
  struct Case {
    std::vector<const char*> arguments;
    StandardOption found;
  };
  // Neither a value after "=" nor a longer word counts as the option: "--help=all" and
  // "--versions" find nothing. The empty row leaves only the program's name.
  const std::vector<Case> cases = {
      {{"--help"}, StandardOption::help},
      {{"--version"}, StandardOption::version},
      {{"-q", "page.html", "--help"}, StandardOption::help},
      {{"--version", "--help"}, StandardOption::version},
      {{}, StandardOption::none},
      {{"--HELP", "--Version"}, StandardOption::none},
      {{"-help", "-version", "-h", "-v", "-?"}, StandardOption::none},
      {{"--help=all", "--versions", "--", "help"}, StandardOption::none},
#ifdef _WIN32
      {{"/?"}, StandardOption::help},  // as Windows programs take it
#else
      {{"/?"}, StandardOption::none},  // a file "?" at the root
#endif
  };
  for (const Case& c : cases)
    EXPECT_EQ(findStandardOption(commandLine(c.arguments)), c.found) << shown(c.arguments);
  // The program's own name is no argument.
  EXPECT_EQ(findStandardOption({"--help"}), StandardOption::none);
}

// The first two keep the default of taking no value; only --settings takes one. The array behind
// the list has static storage, so the tests can hand the list on freely.
constexpr std::initializer_list<LongOption> kAccepted = {
    {"--check"}, {"--json"}, {"--settings", true}};

TEST(StandardOptions, LongOptionsAndTheirValues) {
  array options;
  std::vector<text> rest;
  std::string err;
  // --settings is given both ways. "-b.ini" begins with a dash and is accepted only because it
  // follows "="; as a separate argument it would count as an option in the value's place.
  ASSERT_TRUE(splitLongOptions(commandLine({"-q", "--settings", "a.ini", "--check", "--help",
                                            "--settings=-b.ini", "page.html"}),
                               kAccepted, options, rest, &err))
      << err;
  // --settings, though given twice, is one entry, --check is the other, and --help leaves none.
  EXPECT_EQ(options.size(), 2);
  EXPECT_EQ(options.get("--settings").to_text().str(), "-b.ini");  // the last value wins
  EXPECT_TRUE(options.has_key("--check"));
  // "a.ini" is missing here because --settings took it as its value.
  EXPECT_EQ(rest, (std::vector<text>{"program", "-q", "page.html"}));
}

// Values from the next argument and from after "=" go into one array, in the order given, and the
// --check between them does not break it up.
TEST(StandardOptions, EveryValueOfARepeatedOption) {
  array options;
  std::vector<text> rest;
  std::string err;
  ASSERT_TRUE(
      splitLongOptions(commandLine({"--ignore", "*.pdf", "--check", "--ignore=old/*", "page.html"}),
                       {{"--check"}, {"--ignore", true, true}}, options, rest, &err))
      << err;
  const dyn& values = options.get("--ignore");
  ASSERT_TRUE(values.is(kind::array));
  ASSERT_EQ(values.as_array().size(), 2);
  EXPECT_EQ(values.as_array().value_at(0).to_text().str(), "*.pdf");
  EXPECT_EQ(values.as_array().value_at(1).to_text().str(), "old/*");
}

TEST(StandardOptions, RefusedLongOptionsAreNamed) {
  struct Case {
    std::vector<const char*> arguments;
    const char* message;
  };
  // "--jsn" lacks one letter of "json", and one change is allowed for four letters. "--x" is too
  // far from every name, and "--" leaves an empty name, whose distance to each candidate is that
  // name's whole length. "--settings -v" is refused although an argument follows, because that
  // argument is an option.
  const std::vector<Case> cases = {
      {{"--chek", "page.html"}, "unknown option --chek; did you mean --check?"},
      {{"--jsn"}, "unknown option --jsn; did you mean --json?"},
      {{"--x"}, "unknown option --x"},
      {{"--"}, "unknown option --"},
      {{"--check=yes"}, "option --check takes no value"},
      {{"--settings"}, "option --settings needs a value"},
      {{"--settings", "-v", "page.html"}, "option --settings needs a value"},
  };
  for (const Case& c : cases) {
    // New containers for each case, since a refused split may leave entries behind.
    array options;
    std::vector<text> rest;
    std::string err;
    EXPECT_FALSE(splitLongOptions(commandLine(c.arguments), kAccepted, options, rest, &err))
        << shown(c.arguments);
    EXPECT_EQ(err, c.message);
  }
}

TEST(StandardOptions, AMistypedOptionIsNamedWithTheClosestSpelling) {
  // Dashes, the slash and letter case cost nothing, so "/CHECK" and "---json" are at distance 0.
  // "-quite" is one swap from "-quiet", which is known only through `words`. "-n" needs three more
  // letters to become "json", and three is already too many.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"-check", "unknown option -check; did you mean --check?"},
      {"/CHECK", "unknown option /CHECK; did you mean --check?"},
      {"-json", "unknown option -json; did you mean --json?"},
      {"---json", "unknown option ---json; did you mean --json?"},
      {"-hlep", "unknown option -hlep; did you mean --help?"},
      {"-versoin", "unknown option -versoin; did you mean --version?"},
      {"-settins", "unknown option -settins; did you mean --settings?"},
      {"-quite", "unknown option -quite; did you mean -quiet?"},
      {"-rabc", "unknown option -rabc"},
      {"-n", "unknown option -n"},
      {"-xyz", "unknown option -xyz"},
  };
  for (const auto& [argument, message] : cases)
    EXPECT_EQ(unknownOption(argument, kAccepted, {"-quiet"}), message);
}

TEST(StandardOptions, ToolsWithoutOptionsRefuseAnArgumentThatBeginsAsOne) {
  struct Case {
    std::vector<const char*> arguments;
    const char* message;  // empty: accepted
  };
  // Only the beginning of an argument matters: a dash after "@" or inside a path is accepted, and
  // so is an empty argument. The list with --check serves the suggestion alone; it does not make
  // any option acceptable.
  const std::vector<Case> cases = {
      {{"-"}, "unknown option -"},
      {{"site", "-list.txt"}, "unknown option -list.txt"},
      {{"-chek", "menu.html"}, "unknown option -chek; did you mean --check?"},
      {{}, ""},
      {{""}, ""},
      {{"menu.html", "#b", "@-pages.txt"}, ""},
      {{"site/-list.txt", "a-b.html"}, ""},
#ifdef _WIN32
      {{"/help"}, "unknown option /help; did you mean --help?"},
#else
      {{"/home/ann/list.txt"}, ""},
#endif
  };
  for (const Case& c : cases) {
    std::string err;
    // An empty message marks a row that must be accepted, so the result has to be true exactly
    // there, with `err` left empty.
    EXPECT_EQ(refuseOptionArguments(commandLine(c.arguments), {{"--check"}}, &err),
              std::string(c.message).empty())
        << shown(c.arguments);
    EXPECT_EQ(err, c.message);
  }
}

}  // namespace
