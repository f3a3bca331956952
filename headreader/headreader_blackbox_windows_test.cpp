// Black-box tests of headreader that only mean something on Windows: options that begin with "/",
// the fixed log c:\headreader.log, and pages that the file system finds whatever the letter case
// of the link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

namespace fs = std::filesystem;

class HeadreaderWindows : public ::testing::Test {
 protected:
  HeadreaderWindows() : program_(dir_.install("headreader", "bin")) {
    dir_.write("site/INDEX.HTML",
               "<html><head>\r\n<meta name=\"keywords\" content=\"walks\">\r\n</head>\r\n"
               "<a href=\"Walks.Html\">w</a> <a href=\"http://www.example.org/\">out</a>\r\n");
    dir_.write("site/WALKS.HTML", "<html><body>Nothing here.</body></html>\r\n");
  }
  blackbox::Result run(const std::vector<std::string>& args) const {
    return blackbox::run(program_, args, dir_.path().string());
  }

  // Must stay declared before program_: members are initialized in this order, and program_ is the
  // result of dir_.install().
  blackbox::ScratchDir dir_;
  const std::string program_;
};

TEST_F(HeadreaderWindows, SlashOptionsAndTheFixedLogOnDriveC) {
  const fs::path log = "c:\\headreader.log";
  const blackbox::Result metas = run({"/M", "site/index.html"});
  EXPECT_EQ(metas.status, 0);
  EXPECT_NE(metas.out.find("\nKEYWORDS : walks\n"), std::string::npos) << metas.out;
  EXPECT_EQ(metas.out.find("Link:"), std::string::npos) << metas.out;  // metas only
  // The capital /M above and -m here must give the same report, byte for byte.
  EXPECT_EQ(metas.out, run({"-m", "site/index.html"}).out);

  // Old content shows that the log is replaced, not appended to: below, it must equal the report
  // alone.
  blackbox::writeFile(log, "earlier run\n");
  const blackbox::Result logged = run({"/m", "/G", "site/index.html"});
  EXPECT_EQ(logged.status, 0);
  EXPECT_EQ(logged.out, "");
  EXPECT_EQ(blackbox::readFile(log), metas.out);
  const std::string on_disk = blackbox::readBytes(log);
  EXPECT_NE(on_disk.find("\r\n"), std::string::npos);
  // The first line feed must be the one of the first CR LF; a bare one earlier would give a
  // smaller position. The check before is needed, since npos + 1 wraps to 0.
  EXPECT_EQ(on_disk.find("\n"), on_disk.find("\r\n") + 1);  // text mode

  // A run without /G removes the log an earlier run left, which also clears the drive after the
  // test.
  run({"/m", "site/index.html"});
  EXPECT_FALSE(fs::exists(log));
}

TEST_F(HeadreaderWindows, UpperCasePagesAreFoundByLowerCasedLinks) {
  const blackbox::Result result = run({"-l", "Site/Index.HTML"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.find("no found"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\n2 pages\n"), std::string::npos) << result.out;
}

TEST_F(HeadreaderWindows, PathsAreShownWithBackslashes) {
  dir_.write("site/sub/page.html", "<html><head></head><a href='../index.html'>up</a></html>\n");
  // Where case is ignored, this overwrites the fixture's INDEX.HTML, so the walk goes down to
  // sub/page.html and back up.
  dir_.write("site/index.html", "<a href='sub/page.html'>down</a>\n");
  const std::string site = dir_ / "site";
  const blackbox::Result result = run({"-m", site + "/index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("\n" + site + "\\index.html\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\n" + site + "\\sub\\page.html\n"), std::string::npos) << result.out;
  // The names of the pages, as their links write them, keep their "/".
  EXPECT_NE(result.out.find("\nsub/page.html\n"), std::string::npos) << result.out;
  const blackbox::Result missing = run({"-m", "site/none.html"});
  EXPECT_NE(missing.out.find("\nsite\\none.html not found\n"), std::string::npos) << missing.out;
}

}  // namespace
