// The crawl run in-process on a site in memory (testsupport/memory_disk.h), on every system: which
// pages it reads, writes and follows, and what it says of the pages it cannot write.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "headwriter/generator.h"
#include "runtime/disk.h"
#include "testsupport/blackbox.h"
#include "testsupport/failing_disk.h"
#include "testsupport/memory_disk.h"

namespace {

using testsupport::failing_disk;
using testsupport::memory_disk;

// A page of the site in memory that links to `links`.
std::string pageLinking(const std::vector<std::string>& links) {
  std::string page = "<html><head>\n</head>\n<body><p>Walks on the downs.</p>\n";
  for (const std::string& link : links) page += "<a href=\"" + link + "\">" + link + "</a>\n";
  return page + "</body></html>\n";
}

// What a run of headwriter with `options` from `page` prints, on the disk `on`, and its status.
struct CrawlRun {
  std::string out;
  ExitStatus status;
  std::string err;
};

CrawlRun headwriterOn(disk& on, const std::vector<std::string>& options,
                      const char* page = "site/index.html") {
  const use_disk in_use(on);
  std::vector<text> args{"/bin/headwriter"};
  for (const std::string& option : options) args.push_back(text(option));
  args.push_back(text(page));
  HeadwriterOptions parsed;
  std::string err;
  EXPECT_TRUE(parseHeadwriterOptions(args, &parsed, &err)) << err;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const ExitStatus status = runHeadwriter(parsed);
  const std::string messages = testing::internal::GetCapturedStderr();
  return {testing::internal::GetCapturedStdout(), status, messages};
}

bool rewritten(const std::optional<std::string>& bytes) {
  return bytes && bytes->find("<meta name=\"author\" content=\"webmaster\">") != std::string::npos;
}

TEST(Crawl, ReadsWritesAndFollowsThePagesOfTheSite) {
  memory_disk files;
  files.put("site/index.html", pageLinking({"a.html", "sub/b.html", "style.css", "gone.html"}));
  files.put("site/a.html", pageLinking({"index.html"}));
  files.put("site/sub/b.html", pageLinking({"../a.html", "c.html"}));
  files.put("site/sub/c.html", pageLinking({}));
  const CrawlRun run = headwriterOn(files, {"-q", "-r1"});
  EXPECT_EQ(run.status, kExitDone) << run.out;
  EXPECT_NE(run.out.find("---------- processing gone.html\nTake note: gone.html not found\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nindex.html\na.html\nsub/b.html\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n3 pages\n"), std::string::npos) << run.out;
  for (const char* page : {"site/index.html", "site/a.html", "site/sub/b.html"})
    EXPECT_TRUE(rewritten(files.bytes_of(page))) << page;
  EXPECT_EQ(files.bytes_of("site/sub/c.html"), pageLinking({}));  // beyond the depth
}

// A page that cannot be written, whatever the reason, is named with it and left as it was; the
// crawl goes on, follows the links of every page it read, and the run fails.
TEST(Crawl, GoesOnPastEveryPageThatCannotBeWritten) {
  memory_disk files;
  files.put("site/index.html", pageLinking({"locked.html", "saved.html", "read-only.html",
                                            "full.html", "damaged.html", "unreadable.html"}));
  for (const char* name : {"saved", "read-only", "full", "damaged", "unreadable"})
    files.put("site/" + std::string(name) + ".html", pageLinking({}));
  files.put("site/locked.html", pageLinking({"behind.html"}));
  files.put("site/behind.html", pageLinking({}));
  files.lock_by_another_run("site/locked.html");
  files.before_replacing("site/saved.html", [&files] { files.put("site/saved.html", "edited"); });
  files.make_read_only("site/read-only.html");
  failing_disk disk(files);
  disk.fail_writes("full.html", {"No space left on device"});
  disk.fail_writes("damaged.html", {"No space left on device", true});
  disk.fail_reads("unreadable.html", "Input/output error");

  const CrawlRun run = headwriterOn(disk, {"-q", "-r9"});
  EXPECT_EQ(run.status, kExitFailed);
  const std::pair<std::string, std::string> told[] = {
      {"site/locked.html", " not rewritten, it is locked by another run"},
      {"site/saved.html", " not rewritten, it changed during the run"},
      {"site/read-only.html", " not written: Permission denied"},
      {"site/full.html", " not written: No space left on device"},
      {"site/damaged.html", " damaged by a failed write, restore it from a copy"},
      {"site/unreadable.html", " not rewritten, it cannot be read: Input/output error"},
  };
  for (const auto& [page, why] : told) {
    const std::string line = "Take note: " + blackbox::shownPath(page) + why + "\n";
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  EXPECT_NE(run.out.find("\n8 pages\n"), std::string::npos) << run.out;
  EXPECT_TRUE(rewritten(files.bytes_of("site/index.html")));
  EXPECT_TRUE(rewritten(files.bytes_of("site/behind.html")));
  EXPECT_EQ(files.bytes_of("site/locked.html"), pageLinking({"behind.html"}));
  EXPECT_EQ(files.bytes_of("site/saved.html"), "edited");
  for (const char* name : {"read-only", "full", "unreadable"})
    EXPECT_EQ(files.bytes_of("site/" + std::string(name) + ".html"), pageLinking({})) << name;
  // Left with the first half of its new bytes.
  EXPECT_FALSE(files.bytes_of("site/damaged.html")->ends_with("</html>\n"));
  EXPECT_TRUE(files.bytes_of("site/damaged.html")->starts_with("<html><head>\n"));
}

// --check names each page that a run would change, and says on standard error why a page could
// not be worked out; it takes no lock, so a page that another run holds is checked as it stands.
TEST(Crawl, CheckNamesThePagesThatWouldChangeAndWhatCannotBeWorkedOut) {
  memory_disk files;
  files.put("site/index.html", pageLinking({"nul.html", "locked.html", "settled.html"}));
  files.put("site/nul.html", std::string("<head></head>\0\n", 15));
  files.put("site/locked.html", pageLinking({}));
  files.lock_by_another_run("site/locked.html");
  files.put("site/settled.html", pageLinking({}));
  ASSERT_EQ(headwriterOn(files, {"-q", "-r"}, "site/settled.html").status, kExitDone);
  const std::string settled = *files.bytes_of("site/settled.html");

  const CrawlRun run = headwriterOn(files, {"--check"});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_EQ(run.out, "site/index.html\nsite/locked.html\n");
  EXPECT_EQ(run.err, "Take note: " + blackbox::shownPath("site/nul.html") +
                         " not rewritten, it holds a NUL byte\n");
  EXPECT_EQ(files.bytes_of("site/index.html"),
            pageLinking({"nul.html", "locked.html", "settled.html"}));
  EXPECT_EQ(files.bytes_of("site/settled.html"), settled);
}

}  // namespace
