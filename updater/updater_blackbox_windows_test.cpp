// Black-box tests of the updater that only mean something on Windows: pages and models with CR LF
// line ends are read in text mode and written back with CR LF on every line, and list entries
// find their targets whatever their letter case.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/blackbox.h"

namespace {

TEST(UpdaterWindows, CrLfTargetsKeepCrLfOnEveryLine) {
  blackbox::ScratchDir dir;
  const std::string program = dir.install("updater", "bin");
  dir.write("site/menu.html", "<p>model</p>\r\n<!--#START#-->\r\n<ul>new</ul>\n<!--#END#-->\r\n");
  dir.write("site/A.HTML", "top\r\n<!--#START#-->\r\nold\r\n<!--#END#-->\r\nbottom\r\n");
  dir.write("site/list.txt", "a.html\r\n");
  const blackbox::Result result = blackbox::run(program, {"menu.html", "@list.txt"}, dir / "site");
  EXPECT_EQ(result.out, "a.html updated\n1 files updated\n");
  EXPECT_EQ(blackbox::readBytes(dir.path() / "site/A.HTML"),
            "top\r\n<!--#START#-->\r\n<ul>new</ul>\r\n<!--#END#-->\r\nbottom\r\n");
  // The model is left as it was, byte for byte.
  EXPECT_EQ(blackbox::readBytes(dir.path() / "site/menu.html"),
            "<p>model</p>\r\n<!--#START#-->\r\n<ul>new</ul>\n<!--#END#-->\r\n");
}

}  // namespace
