// Runs the built updater while the disk misbehaves, on targets that are no regular files, on big
// targets and on hostile names and content. Each case checks the exact files left on disk, the
// lines printed and the exit status: a target is either as it was or updated whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"
#include "testsupport/failing_io.h"

namespace {

namespace fs = std::filesystem;
using blackbox::entryNames;
using blackbox::FailingIo;
using blackbox::Result;
using blackbox::sortedLines;

const std::string kNewBlock = "<!--#START#-->\n<ul><li>new menu</li></ul>\n<!--#END#-->\n";
const std::string kOldBlock = "<!--#START#-->\n<ul><li>old</li></ul>\n<!--#END#-->\n";

std::string page(const std::string& title, const std::string& block) {
  return "<html><body>\n<h1>" + title + "</h1>\n" + block + "<p>" + title + "</p>\n</body>\n";
}

class UpdaterFaults : public ::testing::Test {
 protected:
  UpdaterFaults() { dir_.write("site/menu.html", page("Menu", kNewBlock)); }

  // Runs the updater in site/ on the targets named, one per line, in site/list.txt.
  Result update(const std::vector<std::string>& targets) const {
    std::string list;
    for (const std::string& target : targets) list += target + "\n";
    dir_.write("site/list.txt", list);
    return blackbox::run(program_, {"menu.html", "@list.txt"}, dir_ / "site");
  }

  blackbox::ScratchDir dir_;
  std::string program_ = dir_.install("updater", "bin");
};

TEST_F(UpdaterFaults, FailedWritesLeaveEveryTargetAsItWasAndNoFileBehind) {
  for (const auto& failure : blackbox::writeFailures(20)) {
    SCOPED_TRACE(failure.first + "=" + failure.second);
    dir_.write("site/a.html", page("A", kOldBlock));
    dir_.write("site/b.html", page("B", kOldBlock));
    Result result;
    {
      const FailingIo failing(failure.first, failure.second);
      result = update({"a.html", "b.html"});
    }
    EXPECT_EQ(result.status, 2);
    const std::string why = blackbox::writeFailureReason(failure);
    EXPECT_EQ(result.out, "a.html not written: " + why + "\nb.html not written: " + why +
                              "\n0 files updated\n");
    EXPECT_EQ(dir_.read("site/a.html"), page("A", kOldBlock));
    EXPECT_EQ(dir_.read("site/b.html"), page("B", kOldBlock));
    EXPECT_EQ(entryNames(dir_.path() / "site"),
              (std::vector<std::string>{"a.html", "b.html", "list.txt", "menu.html"}));
  }
}

TEST_F(UpdaterFaults, KilledWhileWritingLeavesTheOldOrTheNewTargetNeverAMix) {
  dir_.write("site/a.html", page("A", kOldBlock));
  dir_.write("site/b.html", page("B", kOldBlock));
  Result result;
  {
    const size_t first = page("A", kNewBlock).size();
    const FailingIo failing("FAILING_IO_KILL_AFTER", std::to_string(first + 10));
    result = update({"a.html", "b.html"});
  }
  EXPECT_EQ(result.status, -1);  // killed
  EXPECT_EQ(dir_.read("site/a.html"), page("A", kNewBlock));
  EXPECT_EQ(dir_.read("site/b.html"), page("B", kOldBlock));
  // The half-written new copy had no name yet: nothing is left beside the target.
  EXPECT_EQ(entryNames(dir_.path() / "site"),
            (std::vector<std::string>{"a.html", "b.html", "list.txt", "menu.html"}));
}

// A folder that refuses new files (made so by the preloaded library, so that root meets it too):
// targets are written over in place. A shorter block leaves no tail of the old one; a longer one
// reserves its room first, so a full disk leaves the target as it was; a write that fails part
// way puts the old bytes back.
TEST_F(UpdaterFaults, WrittenInPlaceATargetIsNewWholeOrAsItWas) {
  std::string long_block = "<!--#START#-->\n";
  for (int i = 0; i < 300; ++i) long_block += "<li>menu line " + std::to_string(i) + "</li>\n";
  long_block += "<!--#END#-->\n";
  struct Case {
    const char* what;
    std::string from, to;
    std::vector<blackbox::FailingIoSetting> failure;
  };
  const std::vector<Case> cases = {
      {"shorter", long_block, kNewBlock, {}},
      {"longer", kOldBlock, long_block, {}},
      {"longer on a full disk", kOldBlock, long_block, {{"FAILING_IO_WRITE_LIMIT", "100"}}},
      {"failing part way", long_block, kNewBlock, {{"FAILING_IO_WRITE_ERROR_AFTER", "60"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.write("site/menu.html", page("Menu", c.to));
    dir_.write("site/a.html", page("A", c.from));
    const bool fails = !c.failure.empty();
    Result result;
    {
      std::vector<blackbox::FailingIoSetting> settings = c.failure;
      settings.emplace_back("FAILING_IO_FAIL", "create-denied");
      const FailingIo failing(settings);
      result = update({"a.html"});
    }
    EXPECT_EQ(result.status, fails ? 2 : 0) << result.out;
    EXPECT_EQ(dir_.read("site/a.html"), page("A", fails ? c.from : c.to));
    EXPECT_EQ(entryNames(dir_.path() / "site"),
              (std::vector<std::string>{"a.html", "list.txt", "menu.html"}));
  }
}

TEST_F(UpdaterFaults, TargetRemovedOrMadeUnreadableBeforeItIsRead) {
  for (const char* setting : {"FAILING_IO_REMOVE_ON_OPEN", "FAILING_IO_DENY_OPEN"}) {
    SCOPED_TRACE(setting);
    dir_.write("site/a.html", page("A", kOldBlock));
    dir_.write("site/b.html", page("B", kOldBlock));
    Result result;
    {
      const FailingIo failing(setting, "a.html");
      result = update({"a.html", "b.html"});
    }
    const bool removed = std::string(setting) == "FAILING_IO_REMOVE_ON_OPEN";
    // A target that is there and cannot be read is a failure; one that is gone is not.
    EXPECT_EQ(result.status, removed ? 0 : 2);
    EXPECT_EQ(result.out, std::string(removed ? "a.html no found\n" : "a.html target empty\n") +
                              "b.html updated\n1 files updated\n");
    EXPECT_EQ(dir_.exists("site/a.html"), !removed);  // never brought back empty
    if (!removed) {
      EXPECT_EQ(dir_.read("site/a.html"), page("A", kOldBlock));
    }
    EXPECT_EQ(dir_.read("site/b.html"), page("B", kNewBlock));
  }
}

TEST_F(UpdaterFaults, WhatIsNoRegularFileIsSkippedWithALine) {
  // A folder, a FIFO and a device behind a link, named like pages: none is waited on or replaced.
  fs::create_directory(dir_.path() / "site/folder.html");
  ASSERT_EQ(::mkfifo((dir_ / "site/fifo.html").c_str(), 0644), 0);
  fs::create_symlink("/dev/full", dir_.path() / "site/full.html");
  dir_.write("site/b.html", page("B", kOldBlock));
  const Result result = update({"folder.html", "fifo.html", "full.html", "b.html"});
  EXPECT_EQ(result.status, 2);  // the targets that could not be read
  EXPECT_EQ(result.out,
            "folder.html target empty\nfifo.html target empty\nfull.html target empty\n"
            "b.html updated\n1 files updated\n");
  EXPECT_TRUE(fs::is_directory(dir_.path() / "site/folder.html"));
  EXPECT_TRUE(fs::is_fifo(dir_.path() / "site/fifo.html"));
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "site/full.html"));

  // The same for a directory of targets (in the order of its listing), and for a model or a
  // list that is a FIFO.
  fs::remove(dir_.path() / "site/list.txt");
  EXPECT_EQ(sortedLines(blackbox::run(program_, {"menu.html", "."}, dir_ / "site").out),
            (std::vector<std::string>{"1 files updated", "b.html updated", "fifo.html target empty",
                                      "folder.html target empty", "full.html target empty"}));
  ASSERT_EQ(::mkfifo((dir_ / "site/model.html").c_str(), 0644), 0);
  dir_.write("site/list.txt", "b.html\n");
  EXPECT_EQ(blackbox::run(program_, {"model.html", "@list.txt"}, dir_ / "site").out,
            "model.html source empty\n");
  ASSERT_EQ(::mkfifo((dir_ / "site/fifo.txt").c_str(), 0644), 0);
  EXPECT_EQ(blackbox::run(program_, {"menu.html", "@fifo.txt"}, dir_ / "site").out,
            blackbox::run(program_, {}, dir_ / "site").out);  // no target: the usage text
}

TEST_F(UpdaterFaults, SymlinkedTargetUpdatesItsFileAndStaysALink) {
  dir_.write("real/a.html", page("A", kOldBlock));
  fs::permissions(dir_.path() / "real/a.html", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("../real/a.html", dir_.path() / "site/a.html");
  const Result result = update({"a.html"});
  EXPECT_EQ(result.out, "a.html updated\n1 files updated\n");
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "site/a.html"));
  EXPECT_EQ(dir_.read("real/a.html"), page("A", kNewBlock));
  EXPECT_EQ(fs::status(dir_.path() / "real/a.html").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(entryNames(dir_.path() / "real"), std::vector<std::string>{"a.html"});
}

// A target that another program swaps after the updater read it, for a link to another file or
// by an editor's save, is left as that program made it: the write goes nowhere, and the run says
// so and fails.
TEST_F(UpdaterFaults, ATargetSwappedAfterItWasReadIsNotWritten) {
  const std::string target = (dir_.path() / "site/a.html").string();
  const std::string other = (dir_.path() / "other.txt").string();
  for (const std::string& with : {"link:" + other, std::string("save:edited\n")}) {
    for (const char* at : {"read", "rename"}) {
      SCOPED_TRACE(std::string(at) + " " + with);
      fs::remove(target);
      dir_.write("site/a.html", page("A", kOldBlock));
      dir_.write("other.txt", "not the target's\n");
      Result result;
      {
        const FailingIo failing({{"FAILING_IO_SWAP_PAGE", target},
                                 {"FAILING_IO_SWAP_AT", at},
                                 {"FAILING_IO_SWAP_WITH", with}});
        result = update({"a.html"});
      }
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.out, "a.html not rewritten, it changed during the run\n0 files updated\n");
      EXPECT_EQ(dir_.read("other.txt"), "not the target's\n");
      if (with == "save:edited\n") {
        EXPECT_EQ(dir_.read("site/a.html"), "edited\n");
      } else {
        EXPECT_EQ(fs::read_symlink(target), other);
      }
      EXPECT_EQ(entryNames(dir_.path() / "site"),
                (std::vector<std::string>{"a.html", "list.txt", "menu.html"}));
    }
  }
}

// A target that another run of the suite holds locked longer than five seconds is named as not
// rewritten, and the run goes on with the next one.
TEST_F(UpdaterFaults, ATargetLockedByAnotherRunIsLeftAlone) {
  dir_.write("site/a.html", page("A", kOldBlock));
  dir_.write("site/b.html", page("B", kOldBlock));
  const int fd = ::open((dir_ / "site/a.html").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const Result result = update({"a.html", "b.html"});
  ::close(fd);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out,
            "a.html not rewritten, it is locked by another run\nb.html updated\n1 files updated\n");
  EXPECT_EQ(dir_.read("site/a.html"), page("A", kOldBlock));
  EXPECT_EQ(dir_.read("site/b.html"), page("B", kNewBlock));
}

TEST_F(UpdaterFaults, HostileNamesAndContent) {
  // Names with blanks, quotes, non-ASCII bytes, a leading dash and only dots; content with
  // invalid UTF-8, an unterminated comment and a line of 300,000 bytes around the block.
  const std::vector<std::string> names = {"my page.html", "it's \"quoted\".html",
                                          "caf\xC3\xA9.html", "-dash.html", "...html"};
  const std::string before = "<p>" + std::string(300000, 'x') + " \xC3\x28\xFF</p>\n<!-- open\n";
  const std::string after = "<p class='unterminated\n\xE2\x82";
  for (const std::string& name : names) dir_.write("site/" + name, before + kOldBlock + after);
  const Result result = update(names);
  EXPECT_EQ(result.status, 0);
  std::string expected;
  for (const std::string& name : names) expected += name + " updated\n";
  EXPECT_EQ(result.out, expected + "5 files updated\n");
  for (const std::string& name : names)
    EXPECT_EQ(dir_.read("site/" + name), before + kNewBlock + after) << name;
}

}  // namespace
