/*
 * Checks the command-line parser in process, comparing the options it fills in with a table of
 * word lists, and then its refusal of a word that begins as an option.
 */
#include "linkpager/linkpager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/files.h"
#include "testsupport/command_line.h"

namespace {

using testsupport::commandLine;
using testsupport::shown;

TEST(ReadLinkpagerOptions, ADirectoryAndAListOrAListAlone) {
  const struct {
    std::vector<const char*> words;
    bool usage;
    std::string directory;
    const char* list;
  } cases[] = {
      {{"site", "links.htm"}, false, "site", "links.htm"},
      {{"links.htm"}, false, current_dir().str(), "links.htm"},
      {{}, true, "", ""},
      {{"site", "links.htm", "more"}, true, "", ""},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so nothing left by an earlier one can satisfy the checks.
    LinkpagerOptions options;
    std::string err;
    // True is expected for the usage cases too: a wrong number of words is reported through
    // options.usage, not as a failed parse.
    ASSERT_TRUE(parseLinkpagerOptions(commandLine("linkpager", c.words), &options, &err))
        << shown(c.words);
    EXPECT_EQ(options.usage, c.usage) << shown(c.words);
    EXPECT_EQ(options.directory.str(), c.directory) << shown(c.words);
    EXPECT_EQ(options.list_name.str(), c.list) << shown(c.words);
  }
  // A mistyped option never becomes the name of the list it writes.
  LinkpagerOptions options;
  std::string err;
  EXPECT_FALSE(
      parseLinkpagerOptions(commandLine("linkpager", {"site", "-links.htm"}), &options, &err));
  EXPECT_NE(err.find("-links.htm"), std::string::npos) << err;
}

}  // namespace
