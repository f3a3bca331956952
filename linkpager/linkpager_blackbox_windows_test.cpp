// Black-box tests of linkpager that only mean something on Windows: a folder named with
// backslashes gives links with "/" between all their parts (c:/site/index.html) and messages with
// "\" (c:\site\index.html), and the list has CR LF line ends.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/blackbox.h"

namespace {

TEST(LinkpagerWindows, LinksHaveSlashesMessagesBackslashesAndTheListCrLf) {
  blackbox::ScratchDir dir;
  const std::string program = dir.install("linkpager", "bin");
  dir.write("site/Index.HTML", "<p>page</p>\n");
  const std::string site = dir / "site";  // c:\...\site, with backslashes
  ASSERT_EQ(site.find('/'), std::string::npos);

  std::string link = site;
  for (char& c : link)
    if (c == '\\') c = '/';
  for (const std::string& directory : {site, site + "\\", site + "/"}) {
    SCOPED_TRACE(directory);
    const blackbox::Result result =
        blackbox::run(program, {directory, "links.txt"}, dir.path().string());
    EXPECT_EQ(result.out, site + "\\Index.HTML\n1 files found\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(blackbox::readBytes(dir.path() / "links.txt"),
              "<a href=\"" + link + "/Index.HTML\">\r\n");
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
