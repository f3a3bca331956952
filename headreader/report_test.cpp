#include "headreader/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/disk.h"
#include "testsupport/blackbox.h"
#include "testsupport/command_line.h"
#include "testsupport/failing_disk.h"
#include "testsupport/memory_disk.h"

namespace {

std::vector<text> commandLine(const std::vector<const char*>& words) {
  return testsupport::commandLine("/usr/bin/headreader", words);
}

TEST(ReadOptions, AcceptedCommandLines) {
  struct Case {
    std::vector<const char*> words;
    bool metas, links, log;
    const char* page;
  };
  const std::vector<Case> cases = {
      {{"index.html"}, true, true, false, "index.html"},
      {{"-m", "-g", "a.html"}, true, false, true, "a.html"},
      {{"-G", "-L", "a.html"}, false, true, true, "a.html"},
      {{"-links", "a.html"}, false, true, false, "a.html"},
      {{"-LINKS", "--json", "a.html"}, false, true, false, "a.html"},
      {{"-m", "-l", "a.html"}, false, false, false, "a.html"},
      // The last argument is the page, whatever it looks like.
      {{"-m"}, true, true, false, "-m"},
      {{"-links"}, true, true, false, "-links"},
      {{"-g", "/site/index.html"}, true, true, true, "/site/index.html"},
      {{"-g", "/check"}, true, true, true, "/check"},
  };
  for (const Case& c : cases) {
    HeadreaderOptions options;
    std::string err;
    ASSERT_TRUE(parseHeadreaderOptions(commandLine(c.words), &options, &err)) << c.page;
    EXPECT_EQ(options.program.str(), "/usr/bin/headreader");
    EXPECT_EQ(options.metas, c.metas) << c.page;
    EXPECT_EQ(options.links, c.links) << c.page;
    EXPECT_EQ(options.log, c.log) << c.page;
    EXPECT_EQ(options.page.str(), c.page);
  }
}

TEST(ReadOptions, UsageErrors) {
  struct Case {
    std::vector<const char*> words;
    const char* message;  // empty: the usage text alone
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"-x", "a.html"}, ""},
      {{"-", "a.html"}, ""},
      {{"m", "a.html"}, ""},
      {{"", "a.html"}, ""},
      {{"-m", "b.html", "a.html"}, ""},
      {{"-metas", "a.html"}, "unknown option -metas"},
      {{"-check", "a.html"}, "unknown option -check; did you mean --check?"},
      {{"-jsno", "a.html"}, "unknown option -jsno; did you mean --json?"},
      {{"-json"}, "unknown option -json; did you mean --json?"},
      {{"--jsn", "a.html"}, "unknown option --jsn; did you mean --json?"},
      {{"-g", "-link", "a.html"}, "unknown option -link; did you mean -links?"},
#ifdef _WIN32
      {{"/x", "a.html"}, ""},  // "/" starts an option on Windows
#else
      // On POSIX a leading "/" makes a path, not an option.
      {{"/m", "a.html"}, ""},
#endif
  };
  for (const Case& c : cases) {
    HeadreaderOptions options;
    std::string err;
    EXPECT_FALSE(parseHeadreaderOptions(commandLine(c.words), &options, &err)) << c.words.size();
    EXPECT_EQ(err, c.message);
  }
}

}  // namespace

namespace {

using testsupport::failing_disk;
using testsupport::memory_disk;

// The header of the page `name` in the report: its path as messages show it, underlined.
std::string header(const std::string& name) {
  const std::string shown = blackbox::shownPath(name);
  return "\n" + shown + "\n" + std::string(shown.size(), '-') + "\n";
}

// The report run in-process on a site in memory (testsupport/memory_disk.h): the pages it reads,
// in crawl order, each once, the links that lead nowhere, and a page that cannot be read.
TEST(Report, ReadsThePagesOfTheSiteInMemoryEachOnce) {
  memory_disk files;
  files.put("site/index.html",
            "<head><meta name=\"author\" content=\"Ann\"></head>\n<a href=\"a.html\">a</a> "
            "<a href=\"sub/b.html\">b</a> <a href=\"http://example.org/\">x</a> "
            "<a href=\"bad.html\">u</a>\n");
  files.put("site/a.html", "<head></head><a href=\"INDEX.html\">i</a>\n");
  files.put("site/sub/b.html",
            "<head></head><a href=\"../a.html\">a</a><a href=\"gone.html\">g</a>\n");
  files.put("site/bad.html", "<head><meta name=\"robots\" content=\"none\"></head>\n");
  failing_disk disk(files);
  disk.fail_reads("bad.html", "Input/output error");
  const use_disk in_use(disk);
  HeadreaderOptions options;
  std::string err;
  ASSERT_TRUE(parseHeadreaderOptions(commandLine({"-m", "site/index.html"}), &options, &err));
  testing::internal::CaptureStdout();
  EXPECT_EQ(runHeadreader(options), kExitDone);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Headreader. A Talvane program.\n" + header("site/index.html") + "AUTHOR : Ann\n" +
                header("site/a.html") + "*** No any meta tag ***\n" + header("site/sub/b.html") +
                "*** No any meta tag ***\n"
                "sub/gone.html no found\n" +
                // A page that cannot be read is a page without metas and links.
                header("site/bad.html") + "*** No any meta tag ***\n" +
                "\nList of parsed files:\na.html\nbad.html\nindex.html\nsub/b.html\n4 pages\n");
}

}  // namespace
