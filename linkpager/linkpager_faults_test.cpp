// Runs the built linkpager while the disk misbehaves and on folders of hostile names, and checks
// the list file left on disk, the lines printed and the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"
#include "testsupport/failing_io.h"

namespace {

namespace fs = std::filesystem;
using blackbox::FailingIo;
using blackbox::Result;
using blackbox::sortedLines;

// Each test gets its own scratch folder. The program runs from that folder, so the relative names
// passed to it come back unchanged in the expected output.
class LinkpagerFaults : public ::testing::Test {
 protected:
  Result linkpager(const std::vector<std::string>& args) const {
    return blackbox::run(program_, args, dir_.path().string());
  }

  blackbox::ScratchDir dir_;
  // Members are initialised in declaration order, so dir_ has to stay above this one, whose
  // initialiser installs into it.
  std::string program_ = dir_.install("linkpager", "bin");
};

TEST_F(LinkpagerFaults, ListThatCannotBeWrittenKeepsTheOldOne) {
  dir_.write("site/a.html", "<p>a</p>\n");
  dir_.write("list.htm", "old list\n");
  for (const auto& failure : blackbox::writeFailures(5)) {
    SCOPED_TRACE(failure.first + "=" + failure.second);
    Result result;
    {
      // The inner block ends this object's life before the checks below read the scratch folder.
      const FailingIo failing(failure.first, failure.second);
      result = linkpager({"site", "list.htm"});
    }
    EXPECT_EQ(result.status, 2);
    // The scan comes before the write, so the page is printed and counted even though the list
    // fails.
    EXPECT_EQ(result.out, "site/a.html\nlist.htm not written: " +
                              blackbox::writeFailureReason(failure) + "\n1 files found\n");
    EXPECT_EQ(dir_.read("list.htm"), "old list\n");
  }
  // Neither a FIFO nor a device behind a link takes the list, and neither makes the run wait.
  ASSERT_EQ(::mkfifo((dir_ / "fifo.htm").c_str(), 0644), 0);
  fs::create_symlink("/dev/full", dir_.path() / "full.htm");
  // A plain open of a FIFO for writing blocks until a reader appears, and a write to /dev/full
  // reports a full disk. The reason expected here is the kind of file instead.
  for (const char* list : {"fifo.htm", "full.htm"}) {
    const Result result = linkpager({"site", list});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "site/a.html\n" + std::string(list) +
                              " not written: Not a regular file\n1 files found\n");
  }
  // Replacing either name by a rename would leave a regular file there; is_symlink looks at the
  // link itself, not at its target.
  EXPECT_TRUE(fs::is_fifo(dir_.path() / "fifo.htm"));
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "full.htm"));
}

TEST_F(LinkpagerFaults, HostileNamesGiveOneWellFormedLinkLineEach) {
  for (const char* name : {"my page.html", "it's \"quoted\".html", "caf\xC3\xA9.html", "-dash.html",
                           "...html", "two\nlines.html"})
    dir_.write(std::string("site/") + name, "<p>page</p>\n");
  // Its name alone makes the FIFO a page, the seventh beside the six files above.
  ASSERT_EQ(::mkfifo((dir_ / "site/fifo.html").c_str(), 0644), 0);
  const Result result = linkpager({"site", "list.htm"});
  EXPECT_EQ(result.status, 0);
  // The leading line break keeps a count such as 17 from matching.
  EXPECT_NE(result.out.find("\n7 files found\n"), std::string::npos) << result.out;
  // The name holding a line break must give one entry here; written raw, it would split into two
  // lines.
  EXPECT_EQ(sortedLines(dir_.read("list.htm")),
            (std::vector<std::string>{
                "<a href=\"site/-dash.html\">", "<a href=\"site/...html\">",
                "<a href=\"site/caf\xC3\xA9.html\">", "<a href=\"site/fifo.html\">",
                "<a href=\"site/it's &quot;quoted&quot;.html\">", "<a href=\"site/my page.html\">",
                "<a href=\"site/two&#10;lines.html\">"}));
}

}  // namespace
