// Black-box tests of linkpager that only mean something on Windows: a folder named with
// backslashes gives link paths such as c:\site/index.html, and the list is written in text mode.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/blackbox.h"

namespace {

TEST(LinkpagerWindows, BackslashFoldersGiveMixedSeparatorsAndTheListHasCrLf) {
  blackbox::ScratchDir dir;
  const std::string program = dir.install("linkpager", "bin");
  dir.write("site/Index.HTML", "<p>page</p>\n");
  const std::string site = dir / "site";  // c:\...\site, with backslashes
  ASSERT_EQ(site.find('/'), std::string::npos);

  struct Case {
    std::string directory;
    std::string page;
  };
  for (const Case& c : {Case{site, site + "/Index.HTML"}, Case{site + "\\", site + "\\/Index.HTML"},
                        Case{site + "/", site + "/Index.HTML"}}) {
    SCOPED_TRACE(c.directory);
    const blackbox::Result result =
        blackbox::run(program, {c.directory, "links.txt"}, dir.path().string());
    EXPECT_EQ(result.out, c.page + "\n1 files found\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(blackbox::readBytes(dir.path() / "links.txt"), "<a href=\"" + c.page + "\">\r\n");
  }
}

// "/" begins an option on Windows: "/help" never becomes a list file at the drive's root.
TEST(LinkpagerWindows, AnArgumentBeginningWithASlashIsAnOption) {
  blackbox::ScratchDir dir;
  const std::string program = dir.install("linkpager", "bin");
  const blackbox::Result result = blackbox::run(program, {"/help"}, dir.path().string());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("linkpager: unknown option /help; did you mean --help?\n"))
      << result.err;
}

}  // namespace
