/*
 * Checks how arguments become a command, how the letter enters the start tag, how paths compare,
 * and which names a directory yields. The first three need no files and run on tables or plain
 * calls. The tests that read "updater.ini" or list folders use the InScratchDir fixture, because
 * the code under test resolves relative names against the current directory. Each of them writes
 * its own files before calling the function it checks.
 */
#include "updater/targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

// One command line and what readCommand should make of it. Only the field that from_list selects
// is compared, so the empty directory in a list row is not an expectation; in a refused row only
// `valid` counts.
struct CommandCase {
  std::vector<text> args;
  bool valid;
  const char* letter;
  bool from_list;
  const char* list_name;
  const char* directory;
};

TEST(UpdaterCommand, ReadsTheSixFormsAndRefusesTheRest) {
  const CommandCase cases[] = {
      {{"m.html"}, true, "#", false, "", "."},
      {{"m.html", "#x"}, true, "x", false, "", "."},
      {{"m.html", "#bc"}, true, "b", false, "", "."},
      {{"m.html", "#"}, true, "", false, "", "."},
      {{"m.html", "sub"}, true, "#", false, "", "sub"},
      {{"m.html", "@pages.txt"}, true, "#", true, "pages.txt", ""},
      {{"m.html", "#b", "sub"}, true, "b", false, "", "sub"},
      {{"m.html", "#b", "@pages.txt"}, true, "b", true, "pages.txt", ""},
      {{"m.html", "@"}, true, "#", true, "", ""},
      {{}, false, "", false, "", ""},
      {{"m.html", "sub", "@pages.txt"}, false, "", false, "", ""},
      {{"m.html", "#b", "sub", "more"}, false, "", false, "", ""},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.args.size() << " arguments, valid " << c.valid);
    UpdaterCommand command;
    ASSERT_EQ(readCommand(c.args, command), c.valid);
    // A refused command may be partly filled, so its fields are not compared.
    if (!c.valid) continue;
    EXPECT_EQ(command.source.str(), "m.html");
    EXPECT_EQ(command.letter.str(), c.letter);
    EXPECT_EQ(command.from_list, c.from_list);
    if (c.from_list)
      EXPECT_EQ(command.list_name.str(), c.list_name);
    else
      EXPECT_EQ(command.target_directory.str(), c.directory);
  }
}

TEST(UpdaterTags, LetterGoesToTheEleventhCharacter) {
  // Guards the tags that updater looks for after "#letter", short tags included.
  const struct {
    const char* tag;
    const char* letter;
    const char* expected;
  } cases[] = {
      {"<!--#START#-->", "b", "<!--#STARTb-->"}, {"<!--#START#-->", "#", "<!--#START#-->"},
      {"<!--#START#-->", "", "<!--#START#-->"},  {"<!--MN-->", "#", "<!--MN-->#"},
      {"<!--#BEGIN#-->", "m", "<!--#BEGINm-->"}, {"0123456789", "x", "0123456789x"},
  };
  // "<!--MN-->" has nine characters and "0123456789" ten, so neither has an index 10; the letter
  // is put directly behind the last character, without padding.
  for (const auto& c : cases) EXPECT_EQ(withLetter(c.tag, c.letter).str(), c.expected) << c.tag;
}

TEST(UpdaterTags, SamePathAllowsOnlySeparatorDifferences) {
  EXPECT_TRUE(samePath("sub/menu.html", "sub/menu.html"));
  EXPECT_TRUE(samePath("sub\\menu.html", "sub/menu.html"));
  EXPECT_FALSE(samePath("./menu.html", "menu.html"));
  EXPECT_FALSE(samePath("Menu.html", "menu.html"));
  // The lengths, 13 and 12, already differ, so no character is compared.
  EXPECT_FALSE(samePath("sub/menu.html", "sub/menu.htm"));
}

// Runs the body with the scratch folder as the current directory.
class InScratchDir : public testing::Test {
 protected:
  // The current directory belongs to the whole process, so it is saved before the change and these
  // tests cannot share a process with others running at the same time.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());
  }
  // Runs before the members are destroyed, so the process has left the scratch folder when
  // scratch_ ends.
  void TearDown() override { std::filesystem::current_path(previous_); }

  blackbox::ScratchDir scratch_;
  std::filesystem::path previous_;
};

TEST_F(InScratchDir, SettingsFileReplacesTheTags) {
  // Covers blanks around key and value, a comment, a line without "=" and a repeated key, of which
  // the last value wins: "<!--#FINISH#-->" replaces "<!--X-->".
  scratch_.write(
      "updater.ini",
      "# my tags\n  start = <!--#BEGIN#-->  \nend=<!--X-->\nnoise\nend=<!--#FINISH#-->\n");
  Output output{text()};
  const BlockTags tags = readTags("m", output);
  EXPECT_EQ(tags.start.str(), "<!--#BEGINm-->");
  EXPECT_EQ(tags.end.str(), "<!--#FINISH#-->");
}

TEST_F(InScratchDir, DirectoryTargetsArePagesOfTheEightTypesButTheSource) {
  // "INDEX.HTML" drops out because case counts, "j.html.bak" because its last extension decides,
  // and "sub/k.html" because subdirectories are not entered.
  for (const char* name :
       {"a.htm", "b.html", "c.php", "d.php3", "e.php4", "f.php5", "g.xhtml", "h.dhtml",
        "INDEX.HTML", "i.asp", "j.html.bak", "readme", "menu.html", "sub/k.html"})
    scratch_.write(std::string("site/") + name, "x\n");
  std::filesystem::create_directory(scratch_.path() / "site" / "old.htm");

  array found = directoryTargets("site", "site/menu.html");
  std::vector<std::string> names;
  for (int32_t i = 0; i < found.size(); ++i) names.push_back(found.value_at(i).to_text().str());
  // The listing order depends on the file system, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  // A subdirectory is an entry like any other: its name decides.
  const std::vector<std::string> expected = {"site/a.htm",   "site/b.html",  "site/c.php",
                                             "site/d.php3",  "site/e.php4",  "site/f.php5",
                                             "site/g.xhtml", "site/h.dhtml", "site/old.htm"};
  EXPECT_EQ(names, expected);
}

TEST_F(InScratchDir, DirectoryTargetNames) {
  scratch_.write("site/a.html", "x\n");
  scratch_.write("a.html", "x\n");
  scratch_.write("menu.html", "x\n");
  EXPECT_EQ(directoryTargets("site/", "menu.html").value_at(0).to_text().str(), "site/a.html");
  // A final "/" is not doubled, but a final "\" still gets a "/" behind it.
  EXPECT_EQ(directoryTargets("site\\", "menu.html").value_at(0).to_text().str(), "site\\/a.html");
  // The current directory gives bare names, and a source written as ./menu.html is not matched.
  array here = directoryTargets(".", "./menu.html");
  EXPECT_EQ(here.size(), 2);
  EXPECT_TRUE(here.contains(text("menu.html")));
  EXPECT_TRUE(here.contains(text("a.html")));
  EXPECT_EQ(directoryTargets("missing", "menu.html").size(), 0);
  // "a.html" exists but is a file, so the check of its kind gives no targets.
  EXPECT_EQ(directoryTargets("a.html", "menu.html").size(), 0);
}

}  // namespace
