// Black-box tests of the updater that only mean something on Windows: each line of a target keeps
// its own line end, as on Linux, and list entries find their targets whatever their letter case.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/blackbox.h"

namespace {

TEST(UpdaterWindows, LinesKeepTheirOwnLineEnds) {
  blackbox::ScratchDir dir;
  const std::string program = dir.install("updater", "bin");
  dir.write("site/menu.html", "<p>model</p>\r\n<!--#START#-->\r\n<ul>new</ul>\n<!--#END#-->\r\n");
  dir.write("site/A.HTML", "top\r\n<!--#START#-->\r\nold\r\n<!--#END#-->\r\nbottom\r\n");
  dir.write("site/list.txt", "a.html\r\n");
  const blackbox::Result result = blackbox::run(program, {"menu.html", "@list.txt"}, dir / "site");
  EXPECT_EQ(result.out, "a.html updated\n1 files updated\n");
  // The model's lines come byte for byte, with their own line ends; the target's other lines keep
  // theirs.
  EXPECT_EQ(blackbox::readBytes(dir.path() / "site/A.HTML"),
            "top\r\n<!--#START#-->\r\n<ul>new</ul>\n<!--#END#-->\r\nbottom\r\n");
  // The model is left as it was, byte for byte.
  EXPECT_EQ(blackbox::readBytes(dir.path() / "site/menu.html"),
            "<p>model</p>\r\n<!--#START#-->\r\n<ul>new</ul>\n<!--#END#-->\r\n");
}

TEST(UpdaterWindows, TargetsAreShownWithBackslashes) {
  blackbox::ScratchDir dir;
  const std::string program = dir.install("updater", "bin");
  dir.write("menu.html", "<!--#START#-->\n<ul>new</ul>\n<!--#END#-->\n");
  dir.write("site/about.html", "<!--#START#-->\nold\n<!--#END#-->\n");
  const std::string site = dir / "site";
  for (const std::string& folder : {site, site + "\\", site + "/"}) {
    SCOPED_TRACE(folder);
    const blackbox::Result result =
        blackbox::run(program, {"menu.html", folder}, dir.path().string());
    EXPECT_EQ(result.out, site + "\\about.html updated\n1 files updated\n");
  }
}

}  // namespace
