// The page step run in-process on pages in memory (testsupport/memory_disk.h), and on a disk that
// fails on purpose: what it reads, what it hands the transform, what it writes or only checks,
// and what it says of a page it may not or cannot write.
#include "sitehelpers/page_rewrite.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "runtime/disk.h"
#include "sitehelpers/unified_diff.h"
#include "testsupport/blackbox.h"
#include "testsupport/failing_disk.h"
#include "testsupport/memory_disk.h"

namespace {

using testsupport::failing_disk;
using testsupport::memory_disk;

const std::string kOld = "<head>\n<title>Old</title>\n</head>\n";
const std::string kNew = "<head>\n<title>New</title>\n</head>\n";

// A run of the step over site/p.html on `on`, with a transform that gives `edit` and keeps what it
// was handed.
struct StepRun {
  PageRewrite result;
  std::optional<PageText> handed;  // what the transform was given (its bytes copied)
  std::string handed_bytes;
};

StepRun stepOn(disk& on, const PageEdit& edit, const RewriteOptions& options = {}) {
  const use_disk in_use(on);
  StepRun run;
  run.result = rewritePage("site/p.html", "site/p.html", options, [&](const PageText& page) {
    run.handed = page;
    run.handed_bytes = std::string(page.bytes);
    return edit;
  });
  return run;
}

int64_t writeCount(memory_disk& files) {
  int64_t seconds = 0;
  files.modification_time("site/p.html", seconds);
  return seconds;
}

TEST(PageRewrite, WritesWhatTheTransformGivesThroughTheLockAndLeavesWhatItLeaves) {
  const struct {
    const char* what;
    PageEdit edit;
    PageOutcome outcome;
    bool changed;
    std::string after;
    bool written;
  } cases[] = {
      {"new bytes", PageEdit::rewrite(kNew), PageOutcome::written, true, kNew, true},
      // Written again (the memory disk keeps a file that gets its own bytes as it is).
      {"the same bytes", PageEdit::rewrite(kOld), PageOutcome::written, false, kOld, false},
      {"left", PageEdit::leave(), PageOutcome::left, false, kOld, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    memory_disk files;
    files.put("site/p.html", kOld);
    const int64_t writes = writeCount(files);
    const StepRun run = stepOn(files, c.edit);
    EXPECT_EQ(run.result.outcome, c.outcome);
    EXPECT_EQ(run.result.change.changed, c.changed);
    EXPECT_FALSE(run.result.failed());
    EXPECT_EQ(run.result.problem.str(), "");
    EXPECT_EQ(files.bytes_of("site/p.html"), c.after);
    EXPECT_EQ(writeCount(files) > writes, c.written);
    ASSERT_TRUE(run.handed);
    EXPECT_EQ(run.handed_bytes, kOld);
    EXPECT_EQ(run.handed->read, PageRead::read);
    EXPECT_EQ(run.handed->modified, writes);
    // A patch names only what a run that checks would change.
    EXPECT_EQ(run.result.change.patch_name.str(), "");
  }
}

TEST(PageRewrite, AMissingPageIsNotTransformed) {
  memory_disk files;
  const StepRun run = stepOn(files, PageEdit::rewrite(kNew));
  EXPECT_EQ(run.result.outcome, PageOutcome::missing);
  EXPECT_FALSE(run.handed);
  EXPECT_TRUE(files.files().empty());
}

// A page that the read refuses is handed to the transform all the same (a crawl follows the links
// of a locked page), and never written, whatever the transform says; the read's reason comes
// before the transform's.
TEST(PageRewrite, APageThatMayNotBeRewrittenIsRefusedWithItsReason) {
  const std::string nul("<head>\0</head>\n", 15);
  const struct {
    const char* what;
    std::string bytes;
    std::function<void(memory_disk&, failing_disk&)> set_up;
    PageEdit edit;
    PageRead read;
    std::string handed;
    const char* problem;
  } cases[] = {
      {"locked by another run", kOld,
       [](memory_disk& files, failing_disk&) { files.lock_by_another_run("site/p.html"); },
       PageEdit::refuse("a reason of its own"), PageRead::locked, kOld,
       "site/p.html not rewritten, it is locked by another run"},
      {"holding a NUL byte", nul, [](memory_disk&, failing_disk&) {}, PageEdit::rewrite(kNew),
       PageRead::holds_nul, nul, "site/p.html not rewritten, it holds a NUL byte"},
      {"unreadable", kOld,
       [](memory_disk&, failing_disk& disk) { disk.fail_reads("p.html", "Input/output error"); },
       PageEdit::rewrite(kNew), PageRead::unreadable, "",
       "site/p.html not rewritten, it cannot be read: Input/output error"},
      {"refused by the transform", kOld, [](memory_disk&, failing_disk&) {},
       PageEdit::refuse("a meta tag in its head runs past </head>"), PageRead::read, kOld,
       "site/p.html not rewritten, a meta tag in its head runs past </head>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    memory_disk files;
    files.put("site/p.html", c.bytes);
    failing_disk disk(files);
    c.set_up(files, disk);
    const StepRun run = stepOn(disk, c.edit);
    EXPECT_EQ(run.result.outcome, PageOutcome::refused);
    EXPECT_TRUE(run.result.failed());
    EXPECT_EQ(run.result.problem.str(), c.problem);
    EXPECT_FALSE(run.result.change.changed);
    EXPECT_EQ(files.bytes_of("site/p.html"), c.bytes);
    ASSERT_TRUE(run.handed);
    EXPECT_EQ(run.handed->read, c.read);
    EXPECT_EQ(run.handed_bytes, c.handed);
  }
}

TEST(PageRewrite, APageThatCannotBeWrittenIsNamedWithWhy) {
  const struct {
    const char* what;
    std::function<void(memory_disk&, failing_disk&)> set_up;
    const char* problem;
    std::string after;
  } cases[] = {
      {"a full disk",
       [](memory_disk&, failing_disk& disk) {
         disk.fail_writes("p.html", {"No space left on device"});
       },
       "site/p.html not written: No space left on device", kOld},
      {"a write in place that failed part way",
       [](memory_disk&, failing_disk& disk) {
         disk.fail_writes("p.html", {"No space left on device", true});
       },
       "site/p.html damaged by a failed write, restore it from a copy",
       kNew.substr(0, kNew.size() / 2)},
      {"a read-only page",
       [](memory_disk& files, failing_disk&) { files.make_read_only("site/p.html"); },
       "site/p.html not written: Permission denied", kOld},
      // Another program's save between the reading and the replacing is kept.
      {"a page saved in between",
       [](memory_disk& files, failing_disk&) {
         files.before_replacing("site/p.html", [&files] { files.put("site/p.html", "saved\n"); });
       },
       "site/p.html not rewritten, it changed during the run", "saved\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    memory_disk files;
    files.put("site/p.html", kOld);
    failing_disk disk(files);
    c.set_up(files, disk);
    const StepRun run = stepOn(disk, PageEdit::rewrite(kNew));
    EXPECT_EQ(run.result.outcome, PageOutcome::not_written);
    EXPECT_TRUE(run.result.failed());
    EXPECT_EQ(run.result.problem.str(), c.problem);
    EXPECT_EQ(files.bytes_of("site/p.html"), c.after);
  }
}

// --check and --diff take no lock (a page that another run holds is checked as it stands), write
// nothing, and tell what a run would change; headwriter -v takes no lock and does nothing more
// than transform the page.
TEST(PageRewrite, CheckDiffAndViewWriteNothing) {
  const struct {
    const char* what;
    RunMode mode;
    bool view_only;
    PageOutcome outcome;
    bool diffed;
  } cases[] = {
      {"--check", RunMode::check, false, PageOutcome::checked, false},
      {"--diff", RunMode::diff, false, PageOutcome::checked, true},
      {"--check -v", RunMode::check, true, PageOutcome::checked, false},
      {"-v", RunMode::write, true, PageOutcome::left, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    memory_disk files;
    files.put("site/p.html", kOld);
    files.lock_by_another_run("site/p.html");
    const int64_t writes = writeCount(files);
    RewriteOptions options;
    options.mode = c.mode;
    options.view_only = c.view_only;
    options.patch_directory = "/work";
    const StepRun changing = stepOn(files, PageEdit::rewrite(kNew), options);
    EXPECT_EQ(changing.result.outcome, c.outcome);
    EXPECT_FALSE(changing.result.failed());
    ASSERT_TRUE(changing.handed);
    EXPECT_EQ(changing.handed->read, PageRead::read);
    EXPECT_EQ(writeCount(files), writes);
    EXPECT_EQ(files.bytes_of("site/p.html"), kOld);
    if (c.outcome != PageOutcome::checked) continue;
    EXPECT_TRUE(changing.result.change.changed);
    EXPECT_EQ(changing.result.change.patch_name.str(), "site/p.html");
    EXPECT_EQ(changing.result.change.diff,
              c.diffed ? unifiedDiff("site/p.html", kOld, kNew) : std::string());
    EXPECT_EQ(changing.result.new_bytes, kNew);

    const StepRun same = stepOn(files, PageEdit::rewrite(kOld), options);
    EXPECT_EQ(same.result.outcome, PageOutcome::checked);
    EXPECT_FALSE(same.result.change.changed);
    EXPECT_EQ(same.result.change.patch_name.str(), "");
    EXPECT_EQ(same.result.change.diff, "");
  }
}

// A page that holds a NUL byte is refused by --check too: a run would not write it.
TEST(PageRewrite, CheckRefusesWhatARunWouldRefuse) {
  memory_disk files;
  files.put("site/p.html", std::string("<head>\0", 7));
  RewriteOptions options;
  options.mode = RunMode::check;
  const StepRun run = stepOn(files, PageEdit::rewrite(kNew), options);
  EXPECT_EQ(run.result.outcome, PageOutcome::refused);
  EXPECT_EQ(run.result.problem.str(), "site/p.html not rewritten, it holds a NUL byte");
  EXPECT_FALSE(run.result.change.changed);
}

std::string printed(const PageChange& change, RunMode mode) {
  testing::internal::CaptureStdout();
  printPageChange(change, mode);
  return testing::internal::GetCapturedStdout();
}

TEST(PageRewrite, PrintsTheNameWithItsDetailsOrTheDiffOfAChangedPage) {
  PageChange change;
  change.changed = true;
  change.patch_name = "site/a page\t.html";
  change.diff = "--- a/x\n+++ b/x\n@@ -1 +1 @@\n-a\r\n+b\r\n";
  change.details = {"author: Ann -> Bob", "robots: (none) -> index, follow"};
  EXPECT_EQ(printed(change, RunMode::check),
            "\"site/a page\\t.html\"\n  author: Ann -> Bob\n  robots: (none) -> index, follow\n");
  // The diff is written exactly. The capture reads it back in text mode, in which Windows turns
  // each CR LF into LF; a diff written in text mode would hold CR CR LF there, read back as CR LF.
  EXPECT_EQ(printed(change, RunMode::diff), blackbox::textModeRead(change.diff));
  change.changed = false;
  EXPECT_EQ(printed(change, RunMode::check), "");
  EXPECT_EQ(printed(change, RunMode::diff), "");
}

}  // namespace
