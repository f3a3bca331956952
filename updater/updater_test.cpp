/*
 * Feeds word lists through parseUpdaterOptions and compares the resulting mode, usage flag and
 * command fields with a table, then checks that misspelled options are refused with a message.
 */
#include "updater/updater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/command_line.h"

namespace {

using testsupport::commandLine;
using testsupport::shown;

TEST(ReadUpdaterOptions, CommandFormsAndModes) {
  const struct {
    std::vector<const char*> words;
    RunMode mode;
    bool usage;
    const char* letter;
    const char* directory;
    const char* list;
  } cases[] = {
      {{"menu.html"}, RunMode::write, false, "#", ".", ""},
      {{"--check", "menu.html", "#b", "site"}, RunMode::check, false, "b", "site", ""},
      {{"menu.html", "@pages.txt", "--diff"}, RunMode::diff, false, "#", ".", "pages.txt"},
      {{}, RunMode::write, true, "#", "", ""},
      {{"menu.html", "site", "more"}, RunMode::write, true, "#", "", ""},
  };
  for (const auto& c : cases) {
    UpdaterOptions options;
    std::string err;
    // Usage rows must parse successfully too: no words, or a third plain word, sets options.usage
    // instead of returning false.
    ASSERT_TRUE(parseUpdaterOptions(commandLine("updater", c.words), &options, &err))
        << shown(c.words);
    EXPECT_EQ(options.mode, c.mode) << shown(c.words);
    EXPECT_EQ(options.usage, c.usage) << shown(c.words);
    // The letter, directory and list columns of usage rows are fillers that are never compared.
    if (c.usage) continue;
    EXPECT_EQ(options.command.source.str(), "menu.html");
    EXPECT_EQ(options.command.letter.str(), c.letter) << shown(c.words);
    EXPECT_EQ(options.command.target_directory.str(), c.directory) << shown(c.words);
    // An empty list column means no @ word was given, so "pages.txt" expects from_list true and ""
    // expects false.
    EXPECT_EQ(options.command.from_list, *c.list != '\0') << shown(c.words);
    EXPECT_EQ(options.command.list_name.str(), c.list) << shown(c.words);
  }
}

// A mistyped option never becomes the name of a file that the updater reads or writes.
TEST(ReadUpdaterOptions, AnOptionArgumentIsAUsageError) {
  for (const std::vector<const char*>& words :
       {std::vector<const char*>{"-check", "menu.html"}, {"menu.html", "--chek"}}) {
    UpdaterOptions options;
    std::string err;
    EXPECT_FALSE(parseUpdaterOptions(commandLine("updater", words), &options, &err))
        << shown(words);
    // Neither "-check" nor "--chek" contains "--check", so merely echoing the bad word cannot
    // satisfy this.
    EXPECT_NE(err.find("--check"), std::string::npos) << err;
  }
}

}  // namespace
