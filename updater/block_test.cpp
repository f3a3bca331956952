#include "updater/block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/disk.h"
#include "runtime/files.h"
#include "testsupport/blackbox.h"
#include "testsupport/failing_disk.h"
#include "testsupport/memory_disk.h"

namespace {

std::string linesOf(std::initializer_list<const char*> lines) {
  std::string result;
  for (const char* line : lines) result += line;
  return result;
}

TEST(UpdaterBlock, TagLineIsTheFirstLineHoldingTheTag) {
  const std::string page = linesOf({"a\n", "x<!--#END#-->\n", "<!--#END#-->\n"});
  EXPECT_EQ(tagLine(page, "<!--#END#-->"), "x<!--#END#-->\n");
  EXPECT_EQ(tagLine(page, "<!--#END#-->")->data(), page.data() + 2);
  EXPECT_FALSE(tagLine(page, "<!--#end#-->"));
  // A line longer than 65,535 bytes comes in pieces, and a tag that they split is not found.
  const std::string split = std::string(65530, 'x') + "<!--#END#-->\n";
  EXPECT_FALSE(tagLine(split, "<!--#END#-->"));
  EXPECT_EQ(tagLine(split, "END#-->"), "END#-->\n");
}

TEST(UpdaterBlock, ReplacesTheTaggedLines) {
  const BlockTags tags;
  const std::string block = linesOf({"<!--#START#-->\n", "new 1\n", "new 2\n", "<!--#END#-->\n"});
  const struct {
    const char* name;
    std::string page;
    bool replaced;
    std::string expected;
  } cases[] = {
      {"longer block",
       linesOf({"top\n", "<!--#START#-->\n", "old\n", "<!--#END#-->\n", "bottom\n"}), true,
       "top\n<!--#START#-->\nnew 1\nnew 2\n<!--#END#-->\nbottom\n"},
      {"shorter block",
       linesOf({"<!--#START#-->\n", "o1\n", "o2\n", "o3\n", "o4\n", "<!--#END#-->\n", "b\n"}), true,
       "<!--#START#-->\nnew 1\nnew 2\n<!--#END#-->\nb\n"},
      {"tags on one line", linesOf({"t\n", "<!--#START#--><!--#END#-->\n", "b"}), true,
       "t\n<!--#START#-->\nnew 1\nnew 2\n<!--#END#-->\nb"},
      {"text around the tags is part of the block",
       linesOf({"<p><!--#START#-->\n", "<!--#END#--></p>\n"}), true,
       "<!--#START#-->\nnew 1\nnew 2\n<!--#END#-->\n"},
      {"end before start", linesOf({"<!--#END#-->\n", "<!--#START#-->\n"}), false,
       "<!--#END#-->\n<!--#START#-->\n"},
      {"no end tag", linesOf({"<!--#START#-->\n", "x\n"}), false, "<!--#START#-->\nx\n"},
      {"no start tag", linesOf({"x\n", "<!--#END#-->\n"}), false, "x\n<!--#END#-->\n"},
  };
  for (const auto& c : cases) {
    std::string page = c.page;
    EXPECT_EQ(replaceBlock(page, tags, block), c.replaced) << c.name;
    EXPECT_EQ(page, c.expected) << c.name;
  }
}

TEST(UpdaterBlock, LastBlockLineWithoutLineEndTakesTheTargetsOne) {
  const BlockTags tags;
  const std::string block = "<!--#START#-->\n<!--#END#-->";
  const struct {
    const char* target;
    std::string expected;
  } cases[] = {
      {"<!--#START#-->\n<!--#END#-->\nnext\n", "<!--#START#-->\n<!--#END#-->\nnext\n"},
      {"<!--#START#-->\r\n<!--#END#-->\r\nnext\r\n", "<!--#START#-->\n<!--#END#-->\r\nnext\r\n"},
      {"<!--#START#-->\n<!--#END#-->", "<!--#START#-->\n<!--#END#-->"},
  };
  for (const auto& c : cases) {
    std::string page = c.target;
    ASSERT_TRUE(replaceBlock(page, tags, block));
    EXPECT_EQ(page, c.expected);
    // A second run changes nothing more.
    ASSERT_TRUE(replaceBlock(page, tags, block));
    EXPECT_EQ(page, c.expected);
  }

  // A model that ends in a bare CR (a CR LF file cut before its last LF) gives a CR LF target the
  // LF alone, never a second CR.
  std::string page = "<!--#START#-->\r\n<!--#END#-->\r\nnext\r\n";
  ASSERT_TRUE(replaceBlock(page, tags, "<!--#START#-->\r\n<!--#END#-->\r"));
  EXPECT_EQ(page, "<!--#START#-->\r\n<!--#END#-->\r\nnext\r\n");
}

}  // namespace

namespace {

using testsupport::failing_disk;
using testsupport::memory_disk;

const std::string kOld = "<body>\n<!--#START#-->\n<p>old</p>\n<!--#END#-->\n</body>\n";
const std::string kNew = "<body>\n<!--#START#-->\n<p>new</p>\n<!--#END#-->\n</body>\n";

// `lines` as the messages show them, their targets' folder "/s/" as a path is shown ("\\s\\" on
// Windows).
std::string shownLines(std::string lines) {
  const std::string folder = blackbox::shownPath("/s/");
  for (size_t at = 0; (at = lines.find("/s/", at)) != std::string::npos; at += folder.size())
    lines.replace(at, 3, folder);
  return lines;
}

// What updateTargets run on the disk `on` prints, and what it gives.
struct UpdateRun {
  std::string lines;
  UpdateResult result;
};

UpdateRun updateOn(disk& on, const std::vector<std::string>& names) {
  const use_disk in_use(on);
  array targets;
  for (const std::string& name : names) targets.push(text(name));
  Output output{text()};
  output.setLogSwitch(true);
  UpdateRun run;
  run.result = updateTargets(targets, BlockTags{"<!--#START#-->", "<!--#END#-->"},
                             "<!--#START#-->\n<p>new</p>\n<!--#END#-->\n", output);
  run.lines = output.logLines().join("").str();
  return run;
}

// Each target that cannot be written, for whatever reason, is named with it and left as it was
// (but the one that a failed write in place damaged, which is named so); every other target is
// written, and the run says that some failed.
TEST(UpdaterBlock, EachTargetThatCannotBeWrittenIsNamedAndTheOthersAreWritten) {
  memory_disk files;
  for (const char* name : {"/s/full.html", "/s/ok.html", "/s/refused.html", "/s/damaged.html",
                           "/s/locked.html", "/s/saved.html", "/s/read-only.html"})
    files.put(name, kOld);
  files.lock_by_another_run("/s/locked.html");
  files.before_replacing("/s/saved.html", [&files] { files.put("/s/saved.html", "edited\n"); });
  files.make_read_only("/s/read-only.html");
  failing_disk disk(files);
  disk.fail_writes("full.html", {"No space left on device"});
  disk.fail_writes("refused.html", {"Input/output error"});
  disk.fail_writes("damaged.html", {"No space left on device", true});

  const UpdateRun run =
      updateOn(disk, {"/s/full.html", "/s/ok.html", "/s/refused.html", "/s/damaged.html",
                      "/s/locked.html", "/s/saved.html", "/s/read-only.html"});
  EXPECT_EQ(run.lines,
            shownLines("/s/full.html not written: No space left on device\n"
                       "/s/ok.html updated\n"
                       "/s/refused.html not written: Input/output error\n"
                       "/s/damaged.html damaged by a failed write, restore it from a copy\n"
                       "/s/locked.html not rewritten, it is locked by another run\n"
                       "/s/saved.html not rewritten, it changed during the run\n"
                       "/s/read-only.html not written: Permission denied\n"
                       "1 files updated\n"));
  EXPECT_TRUE(run.result.write_failed);
  EXPECT_EQ(run.result.updated, 1);
  EXPECT_EQ(files.bytes_of("/s/ok.html"), kNew);
  for (const char* name :
       {"/s/full.html", "/s/refused.html", "/s/locked.html", "/s/read-only.html"})
    EXPECT_EQ(files.bytes_of(name), kOld) << name;
  EXPECT_EQ(files.bytes_of("/s/damaged.html"), kNew.substr(0, kNew.size() / 2));
  EXPECT_EQ(files.bytes_of("/s/saved.html"), "edited\n");
}

// A target that is missing, empty, without the tags, or a folder named like a page is named as
// such, and only a folder named in the list fails the run.
TEST(UpdaterBlock, TargetsThatAreNoPagesToUpdateAreNamed) {
  memory_disk files;
  files.put("/s/empty.html", "");
  files.put("/s/untagged.html", "<body></body>\n");
  files.make_directory("/s/folder.html");
  const UpdateRun run =
      updateOn(files, {"/s/missing.html", "/s/empty.html", "/s/untagged.html", "/s/folder.html"});
  EXPECT_EQ(run.lines, shownLines("/s/missing.html no found\n"
                                  "/s/empty.html target empty\n"
                                  "nothing to replace in /s/untagged.html, skipped\n"
                                  "/s/folder.html target empty\n"
                                  "0 files updated\n"));
  EXPECT_TRUE(run.result.write_failed);
  EXPECT_EQ(files.files(), (std::vector<std::string>{"/s/empty.html", "/s/untagged.html"}));
}

}  // namespace
