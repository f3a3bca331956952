// Runs the built headwriter while the disk misbehaves (a full disk, failing calls, a process
// killed half way, pages that vanish or turn unreadable between two steps), on pages that are no
// regular files, on big pages and on hostile names and content. Each case checks the exact files
// left on disk, the lines printed and the exit status: a page is either as it was or rewritten
// whole, and the run goes on with the next page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/blackbox.h"
#include "testsupport/failing_io.h"

namespace {

namespace fs = std::filesystem;
using blackbox::entryNames;
using blackbox::FailingIo;
using blackbox::Result;

const std::string kAuthorMeta = "<meta name=\"author\" content=\"webmaster\">\n";

bool rewritten(const std::string& bytes) {
  return bytes.find(kAuthorMeta) != std::string::npos;
}

class HeadwriterFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = dir_.install("headwriter", "bin", {"small.en"});
    fs::create_directories(dir_.path() / "home");
  }

  Result headwriter(const std::vector<std::string>& args) const {
    return blackbox::run(program_, args, dir_ / "site", dir_ / "home");
  }

  // A start page linking to b.html, and b.html.
  void twoPages() const {
    dir_.write("site/index.html", kIndex);
    dir_.write("site/b.html", kB);
  }

  const std::string kIndex = "<html><head>\n</head>\n<body><a href='b.html'>B</a></body>\n";
  const std::string kB = "<html><head>\n</head>\n<body><p>Bee</p></body>\n";

  blackbox::ScratchDir dir_;
  std::string program_;
};

TEST_F(HeadwriterFaults, FailedWritesLeaveEveryPageAsItWasAndNoFileBehind) {
  for (const auto& failure : blackbox::writeFailures(40)) {
    SCOPED_TRACE(failure.first + "=" + failure.second);
    twoPages();
    Result result;
    {
      const FailingIo failing(failure.first, failure.second);
      result = headwriter({"-q", "index.html"});
    }
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "");
    const std::string why = blackbox::writeFailureReason(failure);
    EXPECT_NE(result.out.find("\nTake note: index.html not written: " + why + "\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nTake note: b.html not written: " + why + "\n"), std::string::npos);
    EXPECT_NE(result.out.find("\n2 pages\n"), std::string::npos);
    EXPECT_EQ(dir_.read("site/index.html"), kIndex);
    EXPECT_EQ(dir_.read("site/b.html"), kB);
    EXPECT_EQ(entryNames(dir_.path() / "site"), (std::vector<std::string>{"b.html", "index.html"}));
  }
}

// A page whose name is 255 bytes long is rewritten on both paths of a new file: unnamed, and
// named where the file system takes no unnamed file.
TEST_F(HeadwriterFaults, APageWithTheLongestNameIsRewrittenOnBothPaths) {
  std::string name;
  while (name.size() < 250) name += "\xD0\xB6";  // U+0436, two bytes
  name += ".html";
  ASSERT_EQ(name.size(), 255u);
  for (const char* refused : {"", "no-unnamed"}) {
    SCOPED_TRACE(refused);
    dir_.write("site/" + name, kB);
    Result result;
    {
      const FailingIo failing("FAILING_IO_FAIL", refused);
      result = headwriter({"-q", "-r", name});
    }
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(dir_.read("site/" + name).find("<meta name=\"author\""), std::string::npos);
    EXPECT_EQ(entryNames(dir_.path() / "site"), std::vector<std::string>{name});
    std::filesystem::remove(dir_.path() / "site" / name);
  }
}

TEST_F(HeadwriterFaults, LogThatCannotBeWrittenOnAFullDisk) {
  twoPages();
  Result result;
  {
    const FailingIo failing("FAILING_IO_WRITE_LIMIT", "0");
    result = headwriter({"-q", "-v", "-g", "index.html"});
  }
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Log file " + (dir_ / "home/.headwriter.log") +
                            " not written: No space left on device\n");
  EXPECT_EQ(entryNames(dir_.path() / "home"), std::vector<std::string>{});
}

TEST_F(HeadwriterFaults, DirectoryThatTakesNoNewFileIsWrittenInPlace) {
  twoPages();
  const FailingIo failing("FAILING_IO_FAIL", "create-denied");
  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_TRUE(rewritten(dir_.read("site/index.html")));
  EXPECT_TRUE(rewritten(dir_.read("site/b.html")));
}

TEST_F(HeadwriterFaults, KilledWhileWritingLeavesTheOldOrTheNewPageNeverAMix) {
  twoPages();
  // Enough for the start page's new copy, not for b.html's: the process dies half way through it.
  ASSERT_EQ(headwriter({"-q", "-r", "index.html"}).status, 0);
  const size_t first_page = dir_.read("site/index.html").size();
  twoPages();
  Result result;
  {
    const FailingIo failing("FAILING_IO_KILL_AFTER", std::to_string(first_page + 30));
    result = headwriter({"-q", "index.html"});
  }
  EXPECT_EQ(result.status, -1);  // killed
  EXPECT_TRUE(rewritten(dir_.read("site/index.html")));
  EXPECT_EQ(dir_.read("site/b.html"), kB);
  // The half-written new copy had no name yet: nothing is left beside the page.
  EXPECT_EQ(entryNames(dir_.path() / "site"), (std::vector<std::string>{"b.html", "index.html"}));
}

TEST_F(HeadwriterFaults, InterruptedAtTheRenameEndsThatWriteAndBeginsNoOther) {
  // Ctrl-C, a polite kill or a closed terminal at the worst moment: the new copy has a name and is
  // about to replace the page. The write under way ends (the page is replaced), no other page is
  // begun, and the program ends by the signal, leaving no file behind, whether the system made the
  // new copy unnamed first or not.
  for (const char* unnamed : {"", "no-unnamed"}) {
    for (const char* signal : {"2", "15", "1"}) {
      SCOPED_TRACE(std::string(unnamed) + " signal " + signal);
      twoPages();
      Result result;
      {
        const FailingIo failing{{"FAILING_IO_RAISE_AT_RENAME", signal},
                                {"FAILING_IO_FAIL", unnamed}};
        result = headwriter({"-q", "index.html"});
      }
      EXPECT_EQ(result.status, -1);
      EXPECT_NE(dir_.read("site/index.html").find("<meta name=\"author\""), std::string::npos);
      // b.html is as it was, or was already under way on another thread and ended whole.
      const std::string b = dir_.read("site/b.html");
      EXPECT_TRUE(b == kB || b.find("<meta name=\"author\"") != std::string::npos) << b;
      EXPECT_EQ(entryNames(dir_.path() / "site"),
                (std::vector<std::string>{"b.html", "index.html"}));
    }
  }
}

// INT, TERM and HUP at random moments of a crawl of 150 pages, on both paths of a new file: every
// page is as it was or whole and new, no file is left beside them, and the program ends by the
// signal (or ends first).
TEST_F(HeadwriterFaults, InterruptsAtRandomMomentsLeaveNoFileAndNoPartPage) {
  const int pages = 150;
  std::string links;
  for (int i = 0; i < pages; ++i) links += "<a href='p" + std::to_string(i) + ".html'>p</a>\n";
  const std::string index = "<html><head>\n</head>\n<body>\n" + links + "</body>\n";
  int interrupted = 0;
  for (const char* unnamed : {"", "no-unnamed"}) {
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(std::string(unnamed) + " round " + std::to_string(round));
      dir_.write("site/index.html", index);
      for (int i = 0; i < pages; ++i) dir_.write("site/p" + std::to_string(i) + ".html", kB);
      const char* signal = round % 3 == 0 ? "INT" : round % 3 == 1 ? "TERM" : "HUP";
      const std::string delay = "0.0" + std::to_string(round % 8);
      Result result;
      {
        const FailingIo failing("FAILING_IO_FAIL", unnamed);
        result = blackbox::run(
            "/bin/sh",
            {"-c", "'" + program_ + "' -q -r2 index.html >/dev/null & pid=$!; sleep " + delay +
                       "; kill -" + signal + " $pid; wait $pid; echo $?"},
            dir_ / "site");
      }
      interrupted += result.out != "0\n";
      EXPECT_TRUE(result.out == "0\n" || result.out == "130\n" || result.out == "143\n" ||
                  result.out == "129\n")
          << result.out;
      std::vector<std::string> expected{"index.html"};
      for (int i = 0; i < pages; ++i) expected.push_back("p" + std::to_string(i) + ".html");
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(entryNames(dir_.path() / "site"), expected);
      for (int i = 0; i < pages; ++i) {
        const std::string bytes = dir_.read("site/p" + std::to_string(i) + ".html");
        EXPECT_TRUE(bytes == kB ||
                    (bytes.find("<meta name=\"date-creation\"") != std::string::npos &&
                     bytes.ends_with("</body>\n")))
            << i << ": " << bytes;
      }
    }
  }
  EXPECT_GT(interrupted, 0);  // the signals came while the runs were under way
}

// Several pages are worked out at once; what is printed and written must not show it.
TEST_F(HeadwriterFaults, ASlowOrFailingWriteKeepsTheReportInQueueOrder) {
  // b.html's replacement is slow and then fails, while c.html and d.html are worked out.
  dir_.write("site/index.html",
             "<html><head>\n</head>\n<body><a href='b.html'></a><a href='c.html'></a>"
             "<a href='d.html'></a></body>\n");
  for (const char* name : {"b.html", "c.html", "d.html"})
    dir_.write(std::string("site/") + name, kB);
  Result result;
  {
    const FailingIo failing{{"FAILING_IO_SLOW_RENAME", "b.html"},
                            {"FAILING_IO_FAIL_RENAME", "b.html"}};
    result = headwriter({"-q", "index.html"});
  }
  EXPECT_EQ(result.status, 2);
  const std::string expected_order[] = {"processing index.html",
                                        "processing b.html",
                                        "Take note: b.html not written: Input/output error",
                                        "processing c.html",
                                        "processing d.html",
                                        "4 pages"};
  size_t at = 0;
  for (const std::string& line : expected_order) {
    const size_t found = result.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after byte " << at << " of\n" << result.out;
    at = found;
  }
  EXPECT_EQ(dir_.read("site/b.html"), kB);
  EXPECT_TRUE(rewritten(dir_.read("site/c.html")));
}

TEST_F(HeadwriterFaults, APageIsReadUnderASecondNameOnlyOnceItIsReplaced) {
  // alias.html leads to b.html through a symbolic link, and b.html's replacement is slow: the
  // alias must be read once b.html is replaced, so its "Before:" block shows the new meta tags.
  dir_.write("site/index.html",
             "<html><head>\n</head>\n<body><a href='b.html'></a><a href='alias.html'></a>"
             "</body>\n");
  dir_.write("site/b.html", kB);
  fs::create_symlink("b.html", dir_.path() / "site/alias.html");
  Result result;
  {
    const FailingIo failing("FAILING_IO_SLOW_RENAME", "b.html");
    result = headwriter({"index.html"});
  }
  EXPECT_EQ(result.status, 0);
  const size_t alias = result.out.find("processing alias.html");
  ASSERT_NE(alias, std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Before:\nDESCRIPTION : Bee\n", alias), std::string::npos)
      << result.out.substr(alias);
}

TEST_F(HeadwriterFaults, InPlaceOnAFullDiskLeavesThePageAsItWas) {
  // The folder takes no new file, so the pages are written in place; the disk has room for what
  // b.html gains only, and the start page would gain more. It is reported truthfully and left
  // whole, and b.html is written.
  std::string words;
  for (int i = 0; i < 100; ++i) words += "words ";
  const std::string big =
      "<html><head>\n</head>\n<body>\n<p>" + words + "</p><a href='b.html'>B</a>\n</body>\n";
  dir_.write("site/b.html", kB);
  ASSERT_EQ(headwriter({"-q", "-r", "b.html"}).status, 0);
  const size_t gain = dir_.read("site/b.html").size() - kB.size();
  dir_.write("site/index.html", big);
  dir_.write("site/b.html", kB);
  Result result;
  {
    const FailingIo failing{{"FAILING_IO_FAIL", "create-denied"},
                            {"FAILING_IO_WRITE_LIMIT", std::to_string(gain)}};
    result = headwriter({"-q", "index.html"});
  }
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find("\nTake note: index.html not written: No space left on device\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("b.html not written"), std::string::npos) << result.out;
  EXPECT_TRUE(dir_.read("site/index.html") == big);
  EXPECT_TRUE(rewritten(dir_.read("site/b.html")));
  EXPECT_EQ(entryNames(dir_.path() / "site"), (std::vector<std::string>{"b.html", "index.html"}));
}

TEST_F(HeadwriterFaults, PageRemovedOrMadeUnreadableBetweenTheCrawlsSteps) {
  // The page is linked when the crawl queues it and is gone, or refused, when it is read: a page
  // that is gone is not found (and not brought back, not even empty); one that is there but
  // cannot be read is named as not rewritten and fails the run.
  struct Case {
    const char* setting;
    int status;
    const char* line;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"FAILING_IO_REMOVE_ON_OPEN", 0, "\nTake note: b.html not found\n", {"index.html"}},
      {"FAILING_IO_DENY_OPEN",
       2,
       "\nb.html\n------\nTake note: b.html not rewritten, it cannot be read: Permission denied\n",
       {"b.html", "index.html"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    twoPages();
    Result result;
    {
      const FailingIo failing(c.setting, "b.html");
      result = headwriter({"-q", "index.html"});
    }
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find(c.line), std::string::npos) << result.out;
    EXPECT_TRUE(rewritten(dir_.read("site/index.html")));
    EXPECT_EQ(entryNames(dir_.path() / "site"), c.left);
    if (c.left.size() == 2) {
      EXPECT_EQ(dir_.read("site/b.html"), kB);
    }
    fs::remove(dir_.path() / "site/b.html");
  }
}

TEST_F(HeadwriterFaults, WhatIsNoRegularFileIsSkippedWithALine) {
  // A FIFO, a device behind a link and a folder, all named like pages: none is waited on, read or
  // replaced, and the crawl goes on to the last page.
  dir_.write("site/index.html",
             "<head>\n</head>\n<a href='fifo.html'></a><a href='full.html'></a>"
             "<a href='folder.html'></a><a href='b.html'></a>\n");
  dir_.write("site/b.html", kB);
  ASSERT_EQ(::mkfifo((dir_ / "site/fifo.html").c_str(), 0644), 0);
  fs::create_symlink("/dev/full", dir_.path() / "site/full.html");
  fs::create_directory(dir_.path() / "site/folder.html");

  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.status, 2);
  const std::pair<const char*, const char*> refused[] = {{"fifo.html", "Not a regular file"},
                                                         {"full.html", "Not a regular file"},
                                                         {"folder.html", "Is a directory"}};
  for (const auto& [name, why] : refused)
    EXPECT_NE(result.out.find("\nTake note: " + std::string(name) +
                              " not rewritten, it cannot be read: " + why + "\n"),
              std::string::npos)
        << name << "\n"
        << result.out;
  EXPECT_NE(result.out.find("\n5 pages\n"), std::string::npos) << result.out;
  EXPECT_TRUE(rewritten(dir_.read("site/b.html")));
  EXPECT_TRUE(fs::is_fifo(dir_.path() / "site/fifo.html"));
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "site/full.html"));
  EXPECT_TRUE(fs::is_directory(dir_.path() / "site/folder.html"));
  EXPECT_EQ(
      entryNames(dir_.path() / "site"),
      (std::vector<std::string>{"b.html", "fifo.html", "folder.html", "full.html", "index.html"}));
}

TEST_F(HeadwriterFaults, LogLinkedToAFullDevice) {
  twoPages();
  dir_.write("bin/headwriter.ini", "logfile: full.log\n");
  fs::create_symlink("/dev/full", dir_.path() / "site/full.log");
  const Result result = headwriter({"-q", "-g", "index.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "Log file full.log not written: Not a regular file\n");
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "site/full.log"));
  EXPECT_TRUE(rewritten(dir_.read("site/index.html")));
}

TEST_F(HeadwriterFaults, LinkLoopAndDanglingLinkAreNotFound) {
  dir_.write("site/index.html", "<a href='loop.html'></a><a href='gone.html'></a>\n");
  fs::create_symlink("loop.html", dir_.path() / "site/loop.html");
  fs::create_symlink("missing/page.html", dir_.path() / "site/gone.html");
  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("\nTake note: loop.html not found\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nTake note: gone.html not found\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_.path() / "site/missing"));
}

TEST_F(HeadwriterFaults, LongLineIsKeptWholeAndItsLinksAreFollowed) {
  // One line of 300,000 bytes, far longer than one read piece, with a link at its very end.
  const std::string long_line =
      "<p>" + std::string(300000, 'w') + " <a href=\"far.html\">far</a></p>\n";
  const std::string page = "<html><head>\n</head>\n<body>\n" + long_line + "</body></html>\n";
  dir_.write("site/index.html", page);
  dir_.write("site/far.html", kB);
  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.status, 0);
  const std::string after = dir_.read("site/index.html");
  EXPECT_TRUE(rewritten(after));
  EXPECT_EQ(after.substr(after.size() - long_line.size() - 15), long_line + "</body></html>\n");
  EXPECT_TRUE(rewritten(dir_.read("site/far.html")));
}

TEST_F(HeadwriterFaults, APageLargerThanWhatPagesHoldTogetherIsWorkedOnAlone) {
  // Pages are worked on together only while they hold 8 MB in all: a page of 9 MB is begun alone,
  // and it is begun.
  std::string body;
  for (int i = 0; body.size() < 9u << 20; ++i)
    body += "<p>walk number " + std::to_string(i) + "</p>\n";
  dir_.write("site/index.html", "<html><head>\n</head>\n<body>\n" + body + "</body></html>\n");
  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("\n1 page\n"), std::string::npos) << result.out.substr(0, 500);
  const std::string after = dir_.read("site/index.html");
  EXPECT_TRUE(rewritten(after));
  EXPECT_TRUE(after.ends_with(body + "</body></html>\n"));
}

TEST_F(HeadwriterFaults, ManyLinksAndALongChain) {
  // 20,000 links on the start page, and a chain of 300 pages each linking to the next.
  std::string links;
  for (int i = 0; i < 20000; ++i) links += "<a href='missing" + std::to_string(i) + ".html'>x</a>";
  dir_.write("site/index.html", "<head>\n</head>\n" + links + "\n<a href='c0.html'></a>\n");
  for (int i = 0; i < 300; ++i)
    dir_.write("site/c" + std::to_string(i) + ".html",
               "<head>\n</head>\n<a href='c" + std::to_string(i + 1) + ".html'></a>\n");
  const Result result = headwriter({"-q", "-r1000", "index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("\nTake note: missing19999.html not found\n"), std::string::npos);
  EXPECT_NE(result.out.find("\nTake note: c300.html not found\n"), std::string::npos);
  EXPECT_NE(result.out.find("\n301 pages\n"), std::string::npos);
  EXPECT_TRUE(rewritten(dir_.read("site/c299.html")));
}

TEST_F(HeadwriterFaults, HostileNamesAreTakenAsNames) {
  // Blanks, non-ASCII bytes, a leading dash and dots are parts of names; a link never climbs to
  // an absolute path, and a linked device is no page.
  const std::vector<std::string> names = {"my page.html", "caf\xC3\xA9.html", "-dash.html",
                                          "..html", "sub dir/x.html"};
  std::string links;
  for (const std::string& name : names) links += "<a href=\"" + name + "\">x</a>\n";
  links += "<a href=\"/dev/null.html\">x</a>\n<a href=\"../../../../../../dev/zero\">x</a>\n";
  dir_.write("site/index.html", "<head>\n</head>\n" + links);
  for (const std::string& name : names) dir_.write("site/" + name, kB);

  const Result result = headwriter({"-q", "./index.html"});
  EXPECT_EQ(result.status, 0) << result.out;
  for (const std::string& name : names) EXPECT_TRUE(rewritten(dir_.read("site/" + name))) << name;
  EXPECT_NE(result.out.find("\nTake note: dev/null.html not found\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\n6 pages\n"), std::string::npos);
}

TEST_F(HeadwriterFaults, MalformedContentIsKeptByteForByte) {
  // Invalid UTF-8, an unterminated comment and tag: only the head gets its meta lines.
  const std::string body =
      "<body>\n<p>bad \xC3\x28 bytes \xFF\xFE and \xE2\x82</p>\n<!-- never closed\n<p "
      "class='open\n";
  dir_.write("site/index.html", "<head>\n</head>\n" + body);
  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.status, 0);
  const std::string after = dir_.read("site/index.html");
  EXPECT_TRUE(rewritten(after));
  EXPECT_EQ(after.substr(after.size() - body.size() - 8), "</head>\n" + body);
}

}  // namespace
