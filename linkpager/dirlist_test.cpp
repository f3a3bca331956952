/*
 * Runs DirList on scratch directories, through listing, starting over and closing, and checks the
 * path operations on fixed names.
 */
#include "linkpager/dirlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

// Reads up to the empty text that marks the end. The names are sorted because a directory gives
// them in no fixed order.
std::vector<std::string> allEntries(DirList& dir) {
  std::vector<std::string> names;
  for (text name = dir.next(); !name.is_empty(); name = dir.next()) names.push_back(name.str());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DirList, ListsBareNamesAndStartsOver) {
  blackbox::ScratchDir scratch;
  scratch.write("a.html", "x");
  scratch.write("sub/b.html", "x");
  DirList* dir = new DirList;
  ASSERT_TRUE(dir->open(scratch.path().string()));
  const std::vector<std::string> expected = {".", "..", "a.html", "sub"};
  EXPECT_EQ(allEntries(*dir), expected);
  // Reading on after the end gives the empty text again; only rewind brings the entries back.
  EXPECT_EQ(dir->next().str(), "");
  dir->rewind();
  EXPECT_EQ(allEntries(*dir), expected);
  testing::internal::CaptureStdout();
  dir->close();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  delete dir;
}

TEST(DirList, MissingDirectoryIsNotOpenedListsNothingAndCannotBeClosed) {
  blackbox::ScratchDir scratch;
  scratch.write("page.html", "x");
  // The second path exists but is a file, and must fail to open just as the missing one does.
  for (const std::string& path : {scratch / "missing", scratch / "page.html"}) {
    DirList dir;
    EXPECT_FALSE(dir.open(path));
    dir.rewind();
    EXPECT_EQ(dir.next().str(), "");
    testing::internal::CaptureStdout();
    dir.close();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to close directory\n");
  }
}

TEST(DirList, PathOperations) {
  // Guards linkpager's link lines, which keep a backslash and add a "/" after it.
  const Path path;
  EXPECT_EQ(path.joinPath("c:\\site", "index.html").str(), "c:\\site/index.html");
  EXPECT_EQ(path.joinPath("c:\\site\\", "index.html").str(), "c:\\site\\/index.html");
  EXPECT_EQ(path.joinPath("/site/", "index.html").str(), "/site/index.html");
  // The split is at the last ".", even when it is the first character, so all of "htaccess" counts
  // as the extension.
  EXPECT_EQ(path.splitExtension(".htaccess").get(1).to_text().str(), "htaccess");
  EXPECT_EQ(path.splitExtension("page.html.bak").get(1).to_text().str(), "bak");
}

}  // namespace
