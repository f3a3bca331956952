// Runs the built headwriter on small sites in a scratch folder, with its stop-word files and
// settings beside a copy of the program and HOME inside the folder (on Windows the fixed log is
// c:\headwriter.log), and checks what it prints, its log, its exit status and the exact bytes of
// the pages it rewrites.
#include <gtest/gtest.h>
#include <utime.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/blackbox.h"
#include "testsupport/letter_case.h"

namespace {

using blackbox::lowered;

namespace fs = std::filesystem;
using blackbox::Result;
using blackbox::shownPath;

// 5 March 2021 at noon UTC: the same day in every time zone.
constexpr time_t kPageTime = 1614945600;
// The day is padded to two characters, so a single digit gives a leading blank, which is also part
// of the tag's content.
const std::string kDate = " 5-Mar-2021";

std::string repeat(const std::string& piece, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += piece;
  return result;
}

// Each text followed by a line feed.
std::string lines(std::initializer_list<std::string> each) {
  std::string result;
  for (const std::string& line : each) result += line + "\n";
  return result;
}

// Names as the program lowers its arguments and links (Windows' temporary folder has capitals).
std::string metaLine(const std::string& name, const std::string& content,
                     const std::string& end = "\n") {
  // The content goes in as it stands, so a caller gives the form that the page holds, for example
  // "Prices &gt; 5 EUR".
  return "<meta name=\"" + name + "\" content=\"" + content + "\">" + end;
}

std::string defaultMetas(const std::string& end = "\n") {
  // These are the tags, in order, that a page without tags and without text receives; pages with
  // text get description and keywords before them. The dates fit only pages dated kPageTime.
  return metaLine("author", "webmaster", end) + metaLine("robots", "index, follow", end) +
         metaLine("language", "english", end) + metaLine("revisit-after", "5-days", end) +
         metaLine("date-revision", kDate, end) + metaLine("date-creation", kDate, end);
}

const std::string kRule65(65, '-');
const std::string kParsedHeader = "--- List of parsed files: " + std::string(40, '-');

class HeadwriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both stop-word files are installed, since the language setting decides which one a run
    // loads.
    program_ = dir_.install("headwriter", "bin", {"small.en", "small.fr"});
    fs::create_directories(dir_.path() / "home");
  }

  // Writes a page dated kPageTime.
  void page(const std::string& relative, const std::string& bytes) const {
    dir_.write(relative, bytes);
    // The date has to be set after the write, which gives the file the current time; the program
    // takes its date tags from the file.
    date(relative);
  }
  void date(const std::string& relative) const {
    utimbuf times{kPageTime, kPageTime};
    // ASSERT leaves only this helper, not the test that called it; the failure is recorded all the
    // same.
    ASSERT_EQ(::utime((dir_ / relative).c_str(), &times), 0) << relative;
  }

  // A working folder is given relative to the scratch folder; without one the program starts in
  // the scratch folder itself, which is why most pages are named without a path. HOME always
  // points to the home folder inside it.
  Result headwriter(const std::vector<std::string>& args, const std::string& cwd = "") const {
    return blackbox::run(program_, args, cwd.empty() ? dir_.path().string() : dir_ / cwd,
                         dir_ / "home");
  }

  std::string bin() const { return dir_ / "bin"; }
  std::string settingsFile() const { return blackbox::besideProgram(program_, ".ini"); }
  std::filesystem::path fixedLogPath() const {
    return blackbox::fixedLogPath("headwriter", dir_.path() / "home");
  }
  std::string fixedLog() const { return blackbox::readFile(fixedLogPath()); }
  bool fixedLogExists() const { return fs::exists(fixedLogPath()); }
  void writeFixedLog(const std::string& bytes) const { blackbox::writeFile(fixedLogPath(), bytes); }

  // The project's web address, as the usage text gives it.
  std::string address() const {
    const std::string out = headwriter({}).err;
    const std::string title = "\nHeadwriter v.1.7 - ";
    const size_t start = out.find(title) + title.size();
    return out.substr(start, out.find('\n', start) - start);
  }
  // The two lines that open every run.
  std::string opening(const std::string& stop_words = "small.en") const {
    return lines({"Headwriter 1.4 - " + address(), "using " + shownPath(bin() + "/" + stop_words)});
  }

  // The names between the two rules of the summary, one per line.
  static std::string parsed(const std::string& out) {
    // Searching for the header with its line feed finds the summary itself. A run that ended
    // before the summary gives a marker text, which no expected list equals, instead of an empty
    // string that could be mistaken for an empty list.
    const size_t start = out.find(kParsedHeader + "\n");
    if (start == std::string::npos) return "(no summary)";
    const size_t from = start + kParsedHeader.size() + 1;
    // The cut starts after the header line and ends before the next rule, so each name keeps its
    // line feed; a summary without pages gives a single line feed.
    return out.substr(from, out.find(kRule65 + "\n", from) - from);
  }
  // The "processing" lines, without their dashes, one per line.
  static std::string processing(const std::string& out) {
    const std::string mark = std::string(10, '-') + " processing ";
    std::string result;
    // The search runs from one mark to the next. The copied length is the distance from the end of
    // the mark to the line feed plus one, so "---------- processing a.html" adds "a.html" and its
    // line feed.
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1))
      result += out.substr(at + mark.size(), out.find('\n', at) - at - mark.size() + 1);
    return result;
  }

  blackbox::ScratchDir dir_;
  std::string program_;
};

TEST_F(HeadwriterTest, UsageTextForNoneOrTooManyArguments) {
  writeFixedLog("old log\n");
  dir_.write("bin/headwriter.ini", "");  // an empty settings file would be reported if read
  const std::string address = this->address();
  EXPECT_FALSE(address.empty());
  const std::string usage =
      lines({"",
             "Headwriter v.1.7 - " + address,
             repeat("-=", 32) + "-",
             "Creating or updating meta-tags inside html files.",
             "Parsing the page and recursively any locally linked page.",
             kRule65,
             "Usage:   headwriter [options] page",
             "Example: headwriter c:\\site\\index.html",
             "Options:",
             " -q        quiet, don't display changes",
             " -r1..n    depth of links (-r to parse the page only)",
             " -f        force replacement for all meta-tags",
             " -v        display results only, don't change pages",
             " -g        output to a log file rather than on screen",
             " --check   list the pages a run would change, change nothing",
             " --diff    show how a run would change the pages, change nothing",
             " --check --verbose  also each meta tag that would change: name: old -> new",
             " --summary  describe each page by the opening of its text (description=summary)",
             " --settings FILE  read FILE instead of the site's headwriter.ini",
             " --root DIR  keep to the site in DIR (by default the folder that holds .git)"});
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"-q", "-r", "-f", "-v", "-g", "-x", "index.html"}}) {
    const Result result = headwriter(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, usage);
  }
  EXPECT_EQ(fixedLog(), "old log\n");
}

// --help and --version themselves are tested for the four programs at once
// (sitehelpers/standard_options_blackbox_test.cpp). Any other spelling of an option longer than
// two characters, but -r and digits and -quiet, is a mistyped option that would have let the run
// rewrite the site: it is named, with the usage text, before anything is read or written.
TEST_F(HeadwriterTest, MistypedOptionsAreRefusedBeforeAnythingIsReadOrWritten) {
  page("index.html", "<head></head>\n<a href='a.html'>a</a>\n");
  page("a.html", "<head></head>\n");
  writeFixedLog("old log\n");
  dir_.write("bin/headwriter.ini", "");  // an empty settings file would be reported if read
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"-check", "index.html"}, "unknown option -check; did you mean --check?"},
      {{"-diff", "index.html"}, "unknown option -diff; did you mean --diff?"},
      {{"-json", "index.html"}, "unknown option -json"},
      {{"-rabc", "index.html"}, "unknown option -rabc"},
      {{"-help", "index.html"}, "unknown option -help; did you mean --help?"},
      {{"-version", "index.html"}, "unknown option -version; did you mean --version?"},
      {{"--chek", "index.html"}, "unknown option --chek; did you mean --check?"},
      {{"--dry-run", "index.html"}, "unknown option --dry-run"},
      {{"--settings", "-v", "index.html"}, "option --settings needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Result result = headwriter(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("headwriter: " + c.message + "\n\nHeadwriter v.1.7 - "))
        << result.err;
    EXPECT_NE(result.err.find("Usage:   headwriter [options] page\n"), std::string::npos);
  }
  EXPECT_EQ(dir_.read("index.html"), "<head></head>\n<a href='a.html'>a</a>\n");
  EXPECT_EQ(dir_.read("a.html"), "<head></head>\n");
  EXPECT_EQ(fixedLog(), "old log\n");
}

TEST_F(HeadwriterTest, MissingPageEndsTheRunWithoutSummary) {
  writeFixedLog("old log\n");
  Result result = headwriter({"missing.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, opening() + "missing.html not found\n");
  EXPECT_FALSE(fixedLogExists());

  // Options alone: the empty page name is not found.
  result = headwriter({"-q", "-x"});
  EXPECT_EQ(result.out, opening() + " not found\n");

  // With -g the same lines go to the log only.
  result = headwriter({"-G", "Missing.HTML"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(fixedLog(), opening() + "missing.html not found\n");
}

TEST_F(HeadwriterTest, ReportsAndRewritesTheStartPageAndItsLinks) {
  page("site/index.html",
       "<html>\n<head>\n<title>Home</title>\n</head>\n<body>\n"
       "<p>Garden roses, garden roses and garden tulips</p>\n"
       "<a href=\"news/a.html\">News</a> <a href=\"http://example.com/x.html\">x</a>\n"
       "<a href=\"missing.html\">m</a>\n<img src=\"pic.gif\">\n</body>\n</html>\n");
  page("site/news/a.html",
       "<html><head>\n<meta name=\"author\" content=\"Ann\">\n</head><body>\n"
       "<h1>Local news, news</h1>\n<a href=\"../index.html\">home</a> <a href=\"b.html\">b</a>\n"
       "</body></html>\n");
  page("site/news/b.html", "<html><head></head><body>never reached</body></html>\n");

  const Result result = headwriter({"site/index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            opening() + lines({"---------- processing index.html",
                               "",
                               shownPath("site/index.html"),
                               "---------------",
                               "Before:",
                               "*** No any meta tag ***",
                               "",
                               "Now:",
                               "DESCRIPTION : Garden roses, garden roses and garden tulips",
                               "KEYWORDS : garden, roses, tulips, news",
                               "AUTHOR : webmaster",
                               "ROBOTS : index, follow",
                               "LANGUAGE : english",
                               "REVISIT-AFTER : 5-days",
                               "DATE-REVISION : " + kDate,
                               "DATE-CREATION : " + kDate,
                               "---------- processing news/a.html",
                               "",
                               shownPath("site/news/a.html"),
                               "----------------",
                               "Before:",
                               "AUTHOR : Ann",
                               "",
                               "Now:",
                               "AUTHOR : Ann",
                               "DESCRIPTION : Local news, news",
                               "KEYWORDS : news, local, home",
                               "ROBOTS : index, follow",
                               "LANGUAGE : english",
                               "REVISIT-AFTER : 5-days",
                               "DATE-REVISION : " + kDate,
                               "DATE-CREATION : " + kDate,
                               "---------- processing missing.html",
                               "Take note: missing.html not found",
                               "---------- processing pic.gif",
                               "",
                               kParsedHeader,
                               "index.html",
                               "news/a.html",
                               kRule65,
                               "2 pages"}));

  EXPECT_EQ(dir_.read("site/index.html"),
            "<html>\n<head>\n<title>Home</title>\n" +
                metaLine("description", "Garden roses, garden roses and garden tulips") +
                metaLine("keywords", "garden, roses, tulips, news") + defaultMetas() +
                "</head>\n<body>\n"
                "<p>Garden roses, garden roses and garden tulips</p>\n"
                "<a href=\"news/a.html\">News</a> <a href=\"http://example.com/x.html\">x</a>\n"
                "<a href=\"missing.html\">m</a>\n<img src=\"pic.gif\">\n</body>\n</html>\n");
  EXPECT_EQ(dir_.read("site/news/a.html"),
            "<html><head>\n" + metaLine("author", "Ann") +
                metaLine("description", "Local news, news") +
                metaLine("keywords", "news, local, home") + metaLine("robots", "index, follow") +
                metaLine("language", "english") + metaLine("revisit-after", "5-days") +
                metaLine("date-revision", kDate) + metaLine("date-creation", kDate) +
                "</head><body>\n<h1>Local news, news</h1>\n"
                "<a href=\"../index.html\">home</a> <a href=\"b.html\">b</a>\n</body></html>\n");
  EXPECT_EQ(dir_.read("site/news/b.html"),
            "<html><head></head><body>never reached</body></html>\n");
}

TEST_F(HeadwriterTest, APageFromTheLastCenturyKeepsItsYear) {
  // This helper dates the page kPageTime, so the older date has to be set afterwards.
  page("old.html", "<html><head></head><body><p>Old roses</p></body></html>\n");
  // 5 May 1999 at noon UTC: the same day in every time zone.
  utimbuf times{925905600, 925905600};  // not const: the utime of Windows takes no const
  ASSERT_EQ(::utime((dir_ / "old.html").c_str(), &times), 0);
  const Result result = headwriter({"-r", "old.html"});
  EXPECT_EQ(result.status, 0);
  // Two blanks follow the colon: one belongs to the report line, the other pads the single-digit
  // day.
  EXPECT_NE(result.out.find("DATE-REVISION :  5-May-1999\n"), std::string::npos) << result.out;
  EXPECT_NE(dir_.read("old.html").find(metaLine("date-revision", " 5-May-1999")),
            std::string::npos);
}

TEST_F(HeadwriterTest, DepthLimitsTheCrawl) {
  page("index.html", "<a href='a.html'>a</a>\n");
  page("a.html", "<a href='b.html'>b</a>\n");
  page("b.html", "<a href='c.html'>c</a>\n");
  page("c.html", "<p>end</p>\n");
  struct Case {
    const char* option;
    std::string parsed;
  };
  const Case cases[] = {
      {"", "index.html\na.html\n"},
      {"-r", "index.html\n"},
      {"-r0", "index.html\n"},
      {"-r2", "index.html\na.html\nb.html\n"},
      {"-R9", "index.html\na.html\nb.html\nc.html\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"-q", "index.html"};
    if (*c.option) args.insert(args.begin(), c.option);
    const Result result = headwriter(args);
    EXPECT_EQ(result.status, 0) << c.option;
    EXPECT_EQ(parsed(result.out), c.parsed) << c.option;
  }
}

TEST_F(HeadwriterTest, CrawlIsBreadthFirstAndProcessesEachPageOnce) {
  page("site/index.html",
       "<a href='a.html'></a><a href='b.html'></a><a href='index.html'></a><a href='A.HTML'></a>"
       "<a href='./b.html'></a><a href='news/n.html'></a><a href='./f.html'></a>\n");
  page("site/a.html", "<a href='c.html'></a><a href='b.html'></a><a href='f.html'></a>\n");
  page("site/b.html", "<a href='d.html'></a><a href='a.html'></a>\n");
  page("site/news/n.html",
       "<a href='../index.html'></a><a href='../c.html'></a><a href='e.html'></a>"
       "<a href='..\\d.html'></a>\n");
  for (const char* name : {"site/c.html", "site/d.html", "site/f.html", "site/news/e.html"})
    page(name, "<p>leaf</p>\n");

  const Result result = headwriter({"-q", "-r9", "site/index.html"});
  EXPECT_EQ(result.status, 0);
  // A linked page goes by its name with "." and ".." resolved.
  const std::string order =
      "index.html\na.html\nb.html\nnews/n.html\nf.html\nc.html\nd.html\n"
      "news/e.html\n";
  EXPECT_EQ(processing(result.out), order);
  EXPECT_EQ(parsed(result.out), order);
  EXPECT_NE(result.out.find(lines({"", shownPath("site/f.html"), "-----------"})),
            std::string::npos);
  EXPECT_NE(result.out.find("\n8 pages\n"), std::string::npos);
}

// Two names of one file are one page: the count is that of the files reached.
TEST_F(HeadwriterTest, NamesThatLeadToOneFileAreOnePage) {
  page("doc/index.html", "<a href='a.html'>a</a><a href='../doc/a.html'>b</a>\n");
  page("doc/a.html", "<a href='../doc/index.html'>i</a><a href='./A.html'>a</a>\n");
  const Result result = headwriter({"-q", "-r9", "doc/index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(processing(result.out), "index.html\na.html\n");
  EXPECT_NE(result.out.find("\n2 pages\n"), std::string::npos) << result.out;
}

TEST_F(HeadwriterTest, NonPagesGetOnlyAProcessingLine) {
  page("index.html",
       "<a href='page.html#top'>t</a><a href='notes.txt'>n</a><a href='gone.htm'>g</a>"
       "<img src='pic.gif'>\n");
  dir_.write("notes.txt", "text\n");
  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.out,
            opening() + lines({"---------- processing index.html", "", "index.html", "----------",
                               "---------- processing page.html", "Take note: page.html not found",
                               "---------- processing notes.txt", "---------- processing gone.htm",
                               "Take note: gone.htm not found", "---------- processing pic.gif", "",
                               kParsedHeader, "index.html", kRule65, "1 page"}));
  EXPECT_EQ(dir_.read("notes.txt"), "text\n");
}

// A link is an href or src attribute of a tag, in page order, its quoted value up to its own
// quote, its escapes decoded; a script's src is one (a script may be a page), text inside another
// attribute is none.
TEST_F(HeadwriterTest, LinksAreTheHrefAndSrcOfEachTagAsABrowserReadsThem) {
  page("index.html",
       "<head></head>\n<img src='logo.gif'><script src=\"menu.php\"></script>\n"
       "<a onclick=\"location.href='mai'+'lto:'\" "
       "href=\"it's.html\">i</a>\n<a\nhref=b.html>b</a>\n<a href='my%20page.html'>m</a>\n");
  for (const char* name : {"menu.php", "it's.html", "b.html", "my page.html"})
    page(name, "<head></head>\n");
  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.status, 0);
  const std::string pages = "menu.php\nit's.html\nb.html\nmy page.html\n";
  EXPECT_EQ(processing(result.out), "index.html\nlogo.gif\n" + pages);
  EXPECT_EQ(parsed(result.out), "index.html\n" + pages);
  EXPECT_NE(dir_.read("my page.html").find(metaLine("author", "webmaster")), std::string::npos);
}

TEST_F(HeadwriterTest, StartPageThatIsNoPageCountsZero) {
  dir_.write("notes.txt", "<head></head>\n");
  // The file exists, so the run gets past the check for a missing page and into the crawl, which
  // skips it by type. The summary then has one blank line in place of names, and nothing is
  // counted.
  const Result result = headwriter({"notes.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, opening() + lines({"---------- processing notes.txt", "", kParsedHeader, "",
                                           kRule65, "0 page"}));
  EXPECT_EQ(dir_.read("notes.txt"), "<head></head>\n");
}

TEST_F(HeadwriterTest, QuietViewAndForceSwitches) {
  const std::string index =
      "<html><head>\n<meta name=\"author\" content=\"Ann\">\n</head>\n"
      "<body><a href='a.html'></a></body>\n";
  page("index.html", index);
  page("a.html", "<head></head>\n");

  // -v -q: the "Now:" blocks are printed, nothing is written, the links are followed.
  Result result = headwriter({"-v", "-Quiet", "index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find(lines({"", "Now:", "AUTHOR : Ann", "ROBOTS : index, follow"})),
            std::string::npos);
  EXPECT_EQ(result.out.find("Before:"), std::string::npos);
  EXPECT_EQ(parsed(result.out), "index.html\na.html\n");
  EXPECT_EQ(dir_.read("index.html"), index);
  EXPECT_EQ(dir_.read("a.html"), "<head></head>\n");

  // -q: only the page headers, and the pages are written.
  result = headwriter({"-q", "-r", "index.html"});
  EXPECT_EQ(result.out,
            opening() + lines({"---------- processing index.html", "", "index.html", "----------",
                               "", kParsedHeader, "index.html", kRule65, "1 page"}));
  EXPECT_EQ(dir_.read("index.html"),
            "<html><head>\n" + metaLine("author", "Ann") + metaLine("robots", "index, follow") +
                metaLine("language", "english") + metaLine("revisit-after", "5-days") +
                metaLine("date-revision", kDate) + metaLine("date-creation", kDate) +
                "</head>\n<body><a href='a.html'></a></body>\n");

  // -f: the author is replaced; the creation date that the first run wrote stays.
  date("index.html");
  result = headwriter({"-f", "-r", "index.html"});
  EXPECT_NE(result.out.find("\nAUTHOR : webmaster\n"), std::string::npos);
  EXPECT_NE(dir_.read("index.html").find(metaLine("author", "webmaster")), std::string::npos);
}

TEST_F(HeadwriterTest, LogHoldsExactlyTheConsoleLines) {
  // Two equal sites are needed because the first run rewrites its pages: a second run on the same
  // site would report the new tags under "Before:".
  for (const char* site : {"plain", "logged"}) {
    page(std::string(site) + "/index.html",
         "<head>\n</head>\n<body>\n<p>Some words here</p><a href='a.html'>x</a>\n</body>\n");
    page(std::string(site) + "/a.html", "<p>more</p>\n");
  }
  writeFixedLog("old log\n");
  // Each run starts inside its own site, so both see and print the same relative names and the
  // outputs can be compared byte for byte.
  const Result plain = headwriter({"index.html"}, "plain");
  const Result logged = headwriter({"-g", "index.html"}, "logged");
  EXPECT_EQ(logged.status, 0);
  EXPECT_EQ(logged.out, "");
  EXPECT_EQ(logged.err, "");
  // The removed old text and the printed lines are checked together, as the log must equal the
  // console output of the other run exactly.
  EXPECT_EQ(fixedLog(), plain.out);
  EXPECT_EQ(dir_.read("logged/index.html"), dir_.read("plain/index.html"));
}

TEST_F(HeadwriterTest, LogFileNamedBySettings) {
  page("index.html", "<head></head>\n");
  // The folder is made beforehand; a log in a folder that doesn't exist is reported as not
  // written.
  fs::create_directories(dir_.path() / "logs");
  dir_.write("bin/headwriter.ini", "logfile: " + (dir_ / "logs/run.log") + "\n");
  writeFixedLog("old log\n");
  const Result result = headwriter({"-g", "-q", "index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  // The fixed log of an earlier run is removed even when the settings send the new log elsewhere.
  EXPECT_FALSE(fixedLogExists());
  EXPECT_EQ(dir_.read("logs/run.log"),
            opening() + lines({"---------- processing index.html", "", "index.html", "----------",
                               "", kParsedHeader, "index.html", kRule65, "1 page"}));
}

TEST_F(HeadwriterTest, LogFileInTheHomeDirectory) {
#ifdef _WIN32
  GTEST_SKIP() << "the home directory of a Windows user is not the test's to choose";
#endif
  page("index.html", "<head></head>\n");
  fs::create_directories(dir_.path() / "home/logs");
  // The program has to expand "~" to HOME, which the helper sets to the scratch home folder. This
  // line separates name and value with "=", where the test before uses ":".
  dir_.write("bin/headwriter.ini", "logfile=~/logs/run.log\n");
  const Result result = headwriter({"-g", "-q", "index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir_.read("home/logs/run.log"),
            opening() + lines({"---------- processing index.html", "", "index.html", "----------",
                               "", kParsedHeader, "index.html", kRule65, "1 page"}));
}

TEST_F(HeadwriterTest, LogFileThatCannotBeWritten) {
  page("index.html", "<head></head>\n");
  const std::string log = dir_ / "nowhere/run.log";
  dir_.write("bin/headwriter.ini", "logfile: " + log + "\n");
  const Result result = headwriter({"-g", "index.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Log file " + shownPath(log) + " not written: " +
                            blackbox::systemReason(blackbox::SystemReason::no_such_folder) + "\n");
  // The page itself was written.
  EXPECT_NE(dir_.read("index.html").find(metaLine("author", "webmaster")), std::string::npos);
}

TEST_F(HeadwriterTest, SettingsFile) {
  page("index.html", "<head></head>\n<body>\n<p>le le le the the</p>\n</body>\n");

  // An empty settings file is named on the console, also with -g.
  dir_.write("bin/headwriter.ini", "");
  Result result = headwriter({"-g", "-q", "index.html"});
  EXPECT_EQ(result.out, settingsFile() + " file not loaded\n");
  EXPECT_EQ(fixedLog().substr(0, opening().size()), opening());

  dir_.write("bin/headwriter.ini",
             "language=french\nauthor : Ann Lee\nrevisit=0\nLANGUAGE=german\nrobots\n");
  page("index.html", "<head></head>\n<body>\n<p>le le le the the</p>\n</body>\n");
  result = headwriter({"-r", "index.html"});
  EXPECT_EQ(result.out.substr(0, opening("small.fr").size()), opening("small.fr"));
  // "le" is a French stop word, "the" is not.
  EXPECT_NE(result.out.find(lines({"KEYWORDS : the", "AUTHOR : Ann Lee", "ROBOTS : index, follow",
                                   "LANGUAGE : french", "REVISIT-AFTER : 5-days"})),
            std::string::npos)
      << result.out;
}

// A key that no tool reads, or a language without a stop-word list of its own, is a typo that
// would go unseen: each is told once, with its file and line, and the run goes on as before.
TEST_F(HeadwriterTest, UnknownKeysAndLanguagesOfTheSettingsAreReported) {
  page("site/index.html", "<head></head>\n<body>\n<p>le le le the the</p>\n</body>\n");
  dir_.write("bin/headwriter.ini", "autor=Ann\nlanguage=frnech\n");
  dir_.write("site/headwriter.ini", "robots=noindex\nrobot=none\n");
  const std::string site_settings = shownPath(dir_ / "site/headwriter.ini");
  const std::string reports = settingsFile() + ":1: unknown key \"autor\"\n" + settingsFile() +
                              ":2: no stop-word list for language frnech\n" + site_settings +
                              ":2: unknown key \"robot\"\n";
  const Result check = headwriter({"--check", "site/index.html"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, reports + "using " + site_settings + "\n");
  const Result run = headwriter({"-r", "site/index.html"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, reports);
  // Two letters still pick the French list, as they always did.
  EXPECT_EQ(run.out.substr(0, opening("small.fr").size()), opening("small.fr"));
  EXPECT_NE(run.out.find(lines({"KEYWORDS : the", "AUTHOR : webmaster", "ROBOTS : noindex"})),
            std::string::npos)
      << run.out;
}

// The summary mode, from a site's settings or from --summary: descriptions from the opening of
// the text, the stop words of each page's language, and, with the site's address, cards and
// canonical links from the page's path in the site. A second run changes nothing.
TEST_F(HeadwriterTest, TheSummaryModeWritesMetasWorthPublishing) {
  fs::create_directories(dir_.path() / "site/.git");
  dir_.write("site/headwriter.ini",
             "description=summary\nsite_url: https://walkers.example.org/club\nkeywords=off\n");
  page("site/index.html",
       "<html><head><title>Walkers</title></head><body>\n<nav><a href=\"guide/gear.html\">Gear"
       "</a></nav>\n<p>We walk the downs on Saturdays. New members are welcome.</p>\n</body>\n");
  page("site/guide/gear.html",
       "<html lang=\"fr\"><head><title>Gear &amp; boots</title></head><body>\n<h1>Gear</h1>\n"
       "<p>Les chaussures comptent plus que tout le reste, et la veste aussi.</p>\n</body>\n");
  // What a reviewer reads first: the cards and the link too.
  const Result review = headwriter({"--check", "--verbose", "-r", "index.html"}, "site");
  EXPECT_EQ(review.status, 1);
  EXPECT_NE(
      review.out.find("  og:url: (none) -> https://walkers.example.org/club/index.html\n"
                      "  twitter:card: (none) -> summary\n"
                      "  canonical link: (none) -> https://walkers.example.org/club/index.html\n"),
      std::string::npos)
      << review.out;
  const Result run = headwriter({"-q", "-r2", "index.html"}, "site");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  const std::string gear = dir_.read("site/guide/gear.html");
  const std::string described =
      "Les chaussures comptent plus que tout le reste, et la veste aussi.";
  EXPECT_EQ(gear.substr(0, gear.find("</head>")),
            "<html lang=\"fr\"><head><title>Gear &amp; boots</title>\n" +
                metaLine("description", described) + defaultMetas() +
                "<meta property=\"og:title\" content=\"Gear &amp; boots\">\n"
                "<meta property=\"og:description\" content=\"" +
                described +
                "\">\n"
                "<meta property=\"og:type\" content=\"website\">\n"
                "<meta property=\"og:url\" content=\"https://walkers.example.org/club/guide/"
                "gear.html\">\n"
                "<meta name=\"twitter:card\" content=\"summary\">\n"
                "<link rel=\"canonical\" href=\"https://walkers.example.org/club/guide/"
                "gear.html\">\n");
  EXPECT_NE(dir_.read("site/index.html")
                .find(metaLine("description",
                               "We walk the downs on Saturdays. New members are "
                               "welcome.")),
            std::string::npos);
  const Result again = headwriter({"--check", "-r2", "index.html"}, "site");
  EXPECT_EQ(again.status, 0) << again.out;

  // --summary alone, with the French stop words for the page that is French ("le", "et"...).
  dir_.write("site/headwriter.ini", "");
  page("site/guide/gear.html",
       "<html lang=\"fr\"><head></head><body>\n<p>Le sac et la veste, tout le reste.</p>\n");
  EXPECT_EQ(headwriter({"-q", "-r", "--summary", "guide/gear.html"}, "site").status, 0);
  EXPECT_NE(dir_.read("site/guide/gear.html").find(metaLine("keywords", "sac, veste, reste")),
            std::string::npos)
      << dir_.read("site/guide/gear.html");
}

// A value that the run cannot take is told, with its file and line, and the run goes on without
// it; a URL written with "=" is split at its ":", and told so.
TEST_F(HeadwriterTest, WrongSummarySettingsAreReported) {
  page("index.html", "<head></head>\n<body>\n<p>Tulips bloom in May.</p>\n</body>\n");
  dir_.write("bin/headwriter.ini",
             "description=My site\ndescription_length=5\nkeywords=none\nsite_url=https://e.org/\n");
  const Result run = headwriter({"-q", "-r", "index.html"});
  EXPECT_EQ(run.status, 0);
  const std::string file = settingsFile();
  EXPECT_EQ(run.err, file + ":1: description must be summary, not \"My site\"\n" + file +
                         ":2: description_length must be a number from 20 to 1000, not \"5\"\n" +
                         file + ":3: keywords must be on or off, not \"none\"\n" + file +
                         ":4: unknown key \"site_url=https\"; a \":\" ends a key first, so write "
                         "site_url: https://e.org/\n");
  EXPECT_EQ(dir_.read("index.html"), "<head>\n" + metaLine("description", "Tulips bloom in May.") +
                                         metaLine("keywords", "tulips, bloom") + defaultMetas() +
                                         "</head>\n<body>\n<p>Tulips bloom in "
                                         "May.</p>\n</body>\n");
}

TEST_F(HeadwriterTest, StopWordsOfTheLanguageDefault) {
  // "the" is the most frequent word but an English stop word, and English is the default without a
  // settings file, so only "le" is left as a keyword.
  page("index.html", "<head></head>\n<body>\n<p>the the the le le</p>\n</body>\n");
  const Result result = headwriter({"-r", "index.html"});
  EXPECT_NE(result.out.find("\nKEYWORDS : le\n"), std::string::npos) << result.out;
}

TEST_F(HeadwriterTest, ArgumentsAreLoweredAndSlashStartsAPath) {
  page("Site/Index.HTML", "<head></head>\n");
  Result result = headwriter({"-Q", "-R", "SITE/INDEX.HTML"});
  EXPECT_EQ(result.out, opening() + lines({"---------- processing index.html", "",
                                           shownPath("site/index.html"), "---------------", "",
                                           kParsedHeader, "index.html", kRule65, "1 page"}));
  EXPECT_EQ(dir_.read("Site/Index.HTML"), "<head>\n" + defaultMetas() + "</head>\n");

  // An argument that begins with "/" is an absolute page path, not an option.
  page("abs/page.html", "<head></head>\n");
  const std::string absolute = dir_ / "abs/page.html";
  result = headwriter({"-q", absolute});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("\n" + shownPath(lowered(absolute)) + "\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\n1 page\n"), std::string::npos);
}

TEST_F(HeadwriterTest, PageWithNulByteOrUnreadableIsNotRewritten) {
  page("site/index.html",
       "<head></head>\n<a href='zero.html'></a><a href='dir.html'></a><a href='ok.html'></a>\n");
  const std::string nul("<head></head>\n<p>a\0b</p>\n", 24);
  page("site/zero.html", nul);
  fs::create_directories(dir_.path() / "site/dir.html");
  page("site/ok.html", "<head></head>\n");

  const Result result = headwriter({"-q", "site/index.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find(lines({shownPath("site/zero.html"), "--------------",
                                   "Take note: " + shownPath("site/zero.html") +
                                       " not rewritten, it holds a NUL byte",
                                   "---------- processing dir.html"})),
            std::string::npos)
      << result.out;
  EXPECT_NE(
      result.out.find(lines(
          {shownPath("site/dir.html"), "-------------",
           "Take note: " + shownPath("site/dir.html") + " not rewritten, it cannot be read: " +
               blackbox::systemReason(blackbox::SystemReason::folder_read_as_file),
           "---------- processing ok.html"})),
      std::string::npos)
      << result.out;
  EXPECT_EQ(dir_.read("site/zero.html"), nul);
  EXPECT_TRUE(fs::is_directory(dir_.path() / "site/dir.html"));
  EXPECT_NE(dir_.read("site/ok.html").find(metaLine("author", "webmaster")), std::string::npos);
}

TEST_F(HeadwriterTest, UnreadableFileIsNotRewritten) {
#ifdef _WIN32
  GTEST_SKIP() << "permission bits cannot take read access away on Windows";
#else
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
#endif
  page("secret.html", "<head></head>\n");
  fs::permissions(dir_.path() / "secret.html", fs::perms::none);
  const Result result = headwriter({"-q", "secret.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "");  // one line names the page, and only one
  EXPECT_NE(result.out.find("Take note: secret.html not rewritten, it cannot be read: " +
                            blackbox::systemReason(blackbox::SystemReason::denied) + "\n"),
            std::string::npos)
      << result.out;
  fs::permissions(dir_.path() / "secret.html", fs::perms::owner_read);
  EXPECT_EQ(dir_.read("secret.html"), "<head></head>\n");
}

TEST_F(HeadwriterTest, ReadOnlyPageIsNotWritten) {
  // Also for root, who may write any file: the permission bits say what the user meant.
  page("index.html", "<head></head>\n<a href='b.html'></a>\n");
  page("b.html", "<head></head>\n");
  fs::permissions(dir_.path() / "index.html", fs::perms::owner_read);
  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find("\nTake note: index.html not written: " +
                            blackbox::systemReason(blackbox::SystemReason::denied) + "\n"),
            std::string::npos);
  EXPECT_EQ(dir_.read("index.html"), "<head></head>\n<a href='b.html'></a>\n");
  EXPECT_NE(dir_.read("b.html").find(metaLine("author", "webmaster")), std::string::npos);
}

#ifndef _WIN32
// Letter case, symbolic links, owners and PATH are matters of POSIX systems.
TEST_F(HeadwriterTest, ThePageIsOpenedUnderItsNameAsWritten) {
  const std::string empty = "<head></head>\n";
  page("c/Site/index.html", empty);
  page("c/site/index.html", empty);
  page("d/News.HTML", empty);
  const Result result = headwriter({"-q", "-r", "c/Site/index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir_.read("c/Site/index.html"), "<head>\n" + defaultMetas() + "</head>\n");
  EXPECT_EQ(dir_.read("c/site/index.html"), empty);
  EXPECT_NE(result.out.find(lines({"", "c/site/index.html", "-----------------"})),
            std::string::npos)
      << "names are shown in lower case\n"
      << result.out;

  // A name that exists in no letter case as written finds the page without regard to case, and
  // the page is rewritten under its own name.
  EXPECT_EQ(headwriter({"-q", "-r", "d/news.html"}).status, 0);
  EXPECT_EQ(dir_.read("d/News.HTML"), "<head>\n" + defaultMetas() + "</head>\n");
  EXPECT_EQ(blackbox::entryNames(dir_.path() / "d"), std::vector<std::string>{"News.HTML"});
}

// A link opens the page under the name the page writes: of two names that differ only in letter
// case, the one written is rewritten and the other left as it is. A name that exists in no letter
// case as written finds the page without regard to case. Names are shown in lower case.
TEST_F(HeadwriterTest, ALinkedPageIsOpenedUnderTheNameThePageWrites) {
  const std::string empty = "<head></head>\n";
  const std::vector<blackbox::LetterCaseName>& cases = blackbox::letterCaseNames();
  for (size_t i = 0; i < cases.size(); ++i) {
    const blackbox::LetterCaseName& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::string folder = "case" + std::to_string(i) + "/";
    page(folder + "index.html", "<head></head>\n<a href='" + c.written + "'>x</a>\n");
    page(folder + c.opened, empty);
    if (!c.other.empty()) page(folder + c.other, empty);

    const Result result = headwriter({"-q", "-r1", folder + "index.html"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir_.read(folder + c.opened), "<head>\n" + defaultMetas() + "</head>\n");
    if (!c.other.empty()) {
      EXPECT_EQ(dir_.read(folder + c.other), empty);
    }
    const std::string shown = lowered(folder + c.written);
    EXPECT_NE(result.out.find(lines({"", shown, std::string(shown.size(), '-')})),
              std::string::npos)
        << result.out;
    EXPECT_EQ(parsed(result.out), lines({"index.html", lowered(c.written)}));
    // Found without regard to case, the page is rewritten under the name it has.
    std::vector<std::string> names = {"index.html", c.opened.substr(0, c.opened.find('/'))};
    if (!c.other.empty()) names.push_back(c.other.substr(0, c.other.find('/')));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(blackbox::entryNames(dir_.path() / folder), names);
  }
}

TEST_F(HeadwriterTest, ASymbolicLinkToAnAncestorFolderLeadsToNoNewPage) {
  // The page's own name through the link, in other letters too, is the same page.
  page("cyc/index.html",
       "<a href=\"loop/index.html\"></a><a href=\"loop/INDEX.html\"></a>"
       "<a href=\"loop/loop/b.html\"></a>\n");
  page("cyc/b.html", "<a href=\"loop/b.html\"></a>\n");
  fs::create_directory_symlink(".", dir_.path() / "cyc/loop");
  const Result result = headwriter({"-q", "-r20", "cyc/index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(processing(result.out), "index.html\nloop/loop/b.html\n");
  EXPECT_EQ(parsed(result.out), "index.html\nloop/loop/b.html\n");
}

TEST_F(HeadwriterTest, RootKeepsThePagesOwnerGroupAndEveryModeBit) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  page("index.html", "<head></head>\n");
  const std::string path = dir_ / "index.html";
  ASSERT_EQ(::chown(path.c_str(), 1, 1), 0);
  ASSERT_EQ(::chmod(path.c_str(), 06664), 0);
  EXPECT_EQ(headwriter({"-q", "-r", "index.html"}).status, 0);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(dir_.read("index.html"), "<head>\n" + defaultMetas() + "</head>\n");
  EXPECT_EQ(after.st_uid, 1u);
  EXPECT_EQ(after.st_gid, 1u);
  EXPECT_EQ(after.st_mode & 07777, 06664u);
}

TEST_F(HeadwriterTest, StartedThroughPathItFindsItsStopWordsBesideItself) {
  page("index.html", "<head>\n</head>\n<body>\n<p>the hills and the walkers of the hills</p>\n");
  // The old value is kept for restoring. getenv gives null for a variable that isn't set, which
  // must not be used to build a string.
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin() + ":" + old_path).c_str(), 1);
  // The bare name makes the system search PATH, so the first argument holds no folder and the
  // program has to work out where it lies.
  const Result result =
      blackbox::run("headwriter", {"-q", "-r", "index.html"}, dir_.path(), dir_ / "home");
  ::setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(result.status, 0);
  // The folder is compared in canonical form, because the path of the scratch folder may itself
  // contain symbolic links.
  EXPECT_NE(result.out.find("using " + fs::canonical(bin()).string() + "/small.en\n"),
            std::string::npos)
      << result.out;
  // "hills" occurs twice and "walkers" once; the other words are dropped only if the stop words
  // were found and loaded.
  EXPECT_NE(dir_.read("index.html").find(metaLine("keywords", "hills, walkers")), std::string::npos)
      << dir_.read("index.html");
}

TEST_F(HeadwriterTest, AnUnchangedPageIsLeftAsItIs) {
  page("index.html", "<head></head>\n");
  ASSERT_EQ(headwriter({"-q", "-r", "index.html"}).status, 0);
  // The first run replaced the page and so changed its date. With the date set back, the second
  // run works out the same date tags and hence the same bytes.
  date("index.html");
  struct stat before {};
  ASSERT_EQ(::stat((dir_ / "index.html").c_str(), &before), 0);
  // The same run again gives the same bytes: the page keeps its inode and its date, and the
  // report still counts it.
  const Result again = headwriter({"-q", "-r", "index.html"});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("\n1 page\n"), std::string::npos) << again.out;
  struct stat after {};
  ASSERT_EQ(::stat((dir_ / "index.html").c_str(), &after), 0);
  // A rewritten page is a new file put in the place of the old one, so an unchanged inode shows
  // that nothing was written.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, kPageTime);
  // A change replaces it.
  page("index.html", "<head></head>\n<p>New words</p>\n");
  EXPECT_EQ(headwriter({"-q", "-r", "index.html"}).status, 0);
  ASSERT_EQ(::stat((dir_ / "index.html").c_str(), &after), 0);
  // The added text changes the page's tags, so this run has to replace the file.
  EXPECT_NE(after.st_ino, before.st_ino);
}

// Windows has no limit on the size of the files a process writes.
TEST_F(HeadwriterTest, PageTooLargeToWriteIsLeftWholeAndTheRunGoesOn) {
  // A file size limit stops the new copy of the big page half way, for root as well.
  const std::string big =
      "<head></head>\n<a href='b.html'></a>\n<p>" + std::string(8000, 'x') + "</p>\n";
  page("site/index.html", big);
  page("site/b.html", "<head></head>\n");
  rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit limit = old_limit;
  limit.rlim_cur = 6000;
  std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const Result result = headwriter({"-q", "site/index.html"});
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find(lines({"site/index.html", "---------------",
                                   "Take note: site/index.html not written: File too large",
                                   "---------- processing b.html"})),
            std::string::npos)
      << result.out;
  EXPECT_EQ(dir_.read("site/index.html"), big);
  EXPECT_NE(dir_.read("site/b.html").find(metaLine("author", "webmaster")), std::string::npos);
  // No temporary copy is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path() / "site")) ++entries;
  EXPECT_EQ(entries, 2);
}
#endif

TEST_F(HeadwriterTest, EntitiesFollowThePageEncoding) {
  page("utf8.html",
       "<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n<p>Caf&eacute; cr&egrave;me</p>\n");
  page("bytes.html", "<head>\n</head>\n<body>\n<p>Caf&eacute; cr&egrave;me</p>\n");
  // This page declares no charset, but its non-ASCII bytes are valid UTF-8, so it counts as UTF-8.
  page("undeclared.html", "<head>\n</head>\n<body>\n<p>D\xC3\xA9j\xC3\xA0 &agrave;</p>\n");
  for (const char* name : {"utf8.html", "bytes.html", "undeclared.html"})
    EXPECT_EQ(headwriter({"-q", "-r", name}).status, 0);
  // The accented letters become two bytes each, C3 A9 and C3 A8. The keywords are lowered without
  // harming these bytes.
  EXPECT_NE(dir_.read("utf8.html")
                .find(metaLine("description", "Caf\xC3\xA9 cr\xC3\xA8me") +
                      metaLine("keywords", "caf\xC3\xA9, cr\xC3\xA8me")),
            std::string::npos)
      << dir_.read("utf8.html");
  // Plain ASCII without a declaration counts as Windows-1252, so the same entities become one byte
  // each.
  EXPECT_NE(dir_.read("bytes.html").find(metaLine("description", "Caf\xE9 cr\xE8me")),
            std::string::npos);
  // The decoded entity has to match the letters around it: one byte E0 here would make the page
  // invalid as UTF-8.
  EXPECT_NE(
      dir_.read("undeclared.html").find(metaLine("description", "D\xC3\xA9j\xC3\xA0 \xC3\xA0")),
      std::string::npos);
}

// Only meta tags change: a page written on one long line (here a style sheet of 113 KB) gets the
// new tags before that line, never inside it, and HTML comments, scripts and a ">" in a quoted
// value stay as they stand.
TEST_F(HeadwriterTest, OnlyTheMetaTagsOfAPageChange) {
  const std::string minified_head =
      "<html><head><style>" + repeat("ul > li { margin: 0 } ", 5200) + "</style>";
  const std::string minified = minified_head + "</head><body></body></html>\n";
  const std::string comment = "<!-- old: <meta name=\"robots\" (removed) -->";
  const std::string script =
      "<script>document.write('<meta name=\"viewport\" content=\"width=' + w + '\">');</script>";
  page("minified.html", minified);
  page("head.html",
       lines({"<html><head>", comment, script, "<meta name=\"price\" content=\"Prices > 5 EUR\">",
              "</head><body></body></html>"}));
  EXPECT_EQ(headwriter({"-q", "minified.html"}).status, 0);
  EXPECT_EQ(headwriter({"-q", "head.html"}).status, 0);
  EXPECT_EQ(dir_.read("minified.html"),
            minified_head + "\n" + defaultMetas() + "</head><body></body></html>\n");
  EXPECT_EQ(dir_.read("head.html"), lines({"<html><head>", comment, script}) +
                                        metaLine("price", "Prices &gt; 5 EUR") + defaultMetas() +
                                        "</head><body></body></html>\n");
}

#ifndef _WIN32
// Windows writes every line end as CR LF (see headwriter_blackbox_windows_test.cpp).
TEST_F(HeadwriterTest, CrLfPageKeepsOneLineEndStyle) {
  page("index.html",
       "<html>\r\n<head>\r\n<meta name='author' content='Ann'>\r\n</head>\r\n"
       "<body>\r\n<p>Words words</p>\r\n</body>\r\n");
  EXPECT_EQ(headwriter({"-q", "index.html"}).status, 0);
  EXPECT_EQ(
      dir_.read("index.html"),
      "<html>\r\n<head>\r\n" + metaLine("author", "Ann", "\r\n") +
          metaLine("description", "Words words", "\r\n") + metaLine("keywords", "words", "\r\n") +
          metaLine("robots", "index, follow", "\r\n") + metaLine("language", "english", "\r\n") +
          metaLine("revisit-after", "5-days", "\r\n") + metaLine("date-revision", kDate, "\r\n") +
          metaLine("date-creation", kDate, "\r\n") +
          "</head>\r\n<body>\r\n<p>Words words</p>\r\n</body>\r\n");
}
#endif

#ifndef _WIN32
// The text is worked on with LF line ends: a CR LF page gets the description and keywords of its
// LF copy (a CR would count toward the 254 characters of the description), in its own line ends.
TEST_F(HeadwriterTest, ACrLfPageGetsWhatItsLfCopyGets) {
  std::string lf = "<html>\n<head>\n</head>\n<body>\n<p>";
  for (int i = 0; i < 30; ++i) lf += "The walkers meet at eight\n";
  lf += "</p>\n</body>\n</html>\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  page("lf.html", lf);
  page("crlf.html", crlf);
  EXPECT_EQ(headwriter({"-q", "-r", "lf.html"}).status, 0);
  EXPECT_EQ(headwriter({"-q", "-r", "crlf.html"}).status, 0);
  std::string crlf_as_lf;
  for (char c : dir_.read("crlf.html"))
    if (c != '\r') crlf_as_lf += c;
  EXPECT_EQ(crlf_as_lf, dir_.read("lf.html"));
  EXPECT_NE(dir_.read("crlf.html").find("\">\r\n<meta name=\"keywords\""), std::string::npos);
}
#endif

// A quote left open that would swallow "</head>" in a browser: the page is left alone, the run
// ends with status 2, and the page's links are followed all the same.
TEST_F(HeadwriterTest, AHeadWhoseEndAQuoteSwallowsIsLeftAlone) {
  const std::string broken =
      "<html><head>\n<meta name=\"description\" content=\"Walks>\n<title>T</title>\n</head>\n"
      "<body>\n<p class=\"intro\">Hello <a href=\"next.html\">there</a></p>\n</body></html>\n";
  page("index.html", broken);
  page("next.html", "<head></head>\n");
  const Result result = headwriter({"-q", "index.html"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find("Take note: index.html not rewritten, a meta tag in its head "
                            "runs past </head>\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(dir_.read("index.html"), broken);
  EXPECT_NE(dir_.read("next.html").find(metaLine("author", "webmaster")), std::string::npos);
}

#ifndef _WIN32
// Symbolic links and permission bits are POSIX matters.
TEST_F(HeadwriterTest, SymlinkedPageRewritesItsTargetAndKeepsPermissions) {
  page("real/target.html", "<head></head>\n");
  fs::permissions(dir_.path() / "real/target.html",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/target.html", dir_.path() / "link.html");
  EXPECT_EQ(headwriter({"-q", "link.html"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "link.html"));
  EXPECT_EQ(dir_.read("real/target.html"), "<head>\n" + defaultMetas() + "</head>\n");
  EXPECT_EQ(fs::status(dir_.path() / "real/target.html").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

#ifndef _WIN32
// A start page that links to four pages. With the program's steady clock 600 ms on at each
// reading (one when the crawl starts, one per queued name), the run is older than a second when
// the first linked page begins, and each later page begins a quarter second or more after it.
class HeadwriterProgress : public HeadwriterTest {
 protected:
  void SetUp() override {
    HeadwriterTest::SetUp();
    page("index.html",
         "<head></head>\n<a href='a.html'></a><a href='b.html'></a><a href='c.html'></a>"
         "<a href='d.html'></a>\n");
    for (const char* name : {"a.html", "b.html", "c.html", "d.html"}) page(name, "<p>leaf</p>\n");
  }

  blackbox::TerminalResult onTerminal(const std::vector<std::string>& args,
                                      blackbox::TerminalRun how) const {
    how.clock_step = 600;
    return blackbox::runOnTerminal(program_, args, dir_.path().string(), dir_ / "home", how);
  }

  // The line for the page `name`, drawn over the one before it.
  static std::string drawn(int done, const std::string& name) {
    return "\r" + std::to_string(done) + " done, " + std::to_string(4 - done) + " queued: " + name;
  }
  static std::string erased(size_t length) { return "\r" + std::string(length, ' ') + "\r"; }
};

TEST_F(HeadwriterProgress, OnlyTheProgressLineReachesTheTerminalWithTheLogOption) {
  // -v leaves the pages as they are, so both runs see the same site.
  headwriter({"-g", "-v", "index.html"});
  // The first run has no terminal and gives the log to compare with: the progress line must not
  // change what is logged.
  const std::string log = fixedLog();
  const blackbox::TerminalResult result = onTerminal({"-g", "-v", "index.html"}, {});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(fixedLog(), log);
  // The start page isn't drawn, as the run is less than a second old then. The lines all have 24
  // characters, so each covers the one before it, and one erasure at the end is enough.
  EXPECT_EQ(result.screen, drawn(1, "a.html") + drawn(2, "b.html") + drawn(3, "c.html") +
                               drawn(4, "d.html") + erased(24));
}

TEST_F(HeadwriterProgress, ALongLineIsCutToTheTerminalWidth) {
  const blackbox::TerminalResult result = onTerminal({"-g", "-v", "index.html"}, {.columns = 20});
  EXPECT_EQ(result.status, 0);
  // With 20 columns the line is cut to 19 characters, "1 done, 3 queued: a", which leaves the last
  // column free; the erasure has the same length.
  EXPECT_EQ(result.screen,
            "\r1 done, 3 queued: a\r2 done, 2 queued: b\r3 done, 1 queued: c"
            "\r4 done, 0 queued: d" +
                erased(19));
}

TEST_F(HeadwriterProgress, ReportLinesOnTheSameTerminalFirstEraseTheLine) {
  const Result plain = headwriter({"-q", "-v", "index.html"});
  const blackbox::TerminalResult result =
      onTerminal({"-q", "-v", "index.html"}, {.output_on_terminal = true});
  EXPECT_EQ(result.status, 0);
  // The expected screen is the plain report with the progress texts worked in, so the test need
  // not spell out the report.
  std::string expected = plain.out;
  int done = 0;
  for (const std::string name : {"a.html", "b.html", "c.html", "d.html"}) {
    // The position is searched anew for each name, because every insertion shifts the text behind
    // it.
    const size_t at = expected.find("---------- processing " + name);
    ASSERT_NE(at, std::string::npos) << expected;
    // The progress line is drawn when the page is about to be reported and erased before its first
    // report line.
    expected.insert(at, drawn(++done, name) + erased(24));
  }
  EXPECT_EQ(result.screen, expected);
}

// What --check says of its settings file on standard error reaches a terminal as every message
// does: with each control character as "?".
TEST_F(HeadwriterTest, ATerminalShowsNoControlCharacterOfASettingsFileName) {
  page("index.html", "<head></head>\n");
  dir_.write("a\033[2Jb.ini", "root=/\n");
  const blackbox::TerminalResult result =
      blackbox::runOnTerminal(program_, {"--check", "--settings", "a\033[2Jb.ini", "index.html"},
                              dir_.path().string(), dir_ / "home", {});
  EXPECT_NE(result.screen.find("Settings file a?[2Jb.ini: root ignored"), std::string::npos)
      << result.screen;
  EXPECT_EQ(result.screen.find('\033'), std::string::npos) << result.screen;
}

TEST_F(HeadwriterProgress, NothingWhenStandardErrorIsNoTerminal) {
  const Result plain = headwriter({"-v", "index.html"});
  const blackbox::TerminalResult result =
      onTerminal({"-v", "index.html"}, {.error_on_terminal = false});
  EXPECT_EQ(result.status, 0);
  // Drawing depends on standard error: even with the clock stepped forward, the report is the same
  // as in a plain run.
  EXPECT_EQ(result.out, plain.out);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.screen, "");
}
#endif

TEST_F(HeadwriterTest, LinkNeverReachesAnAbsolutePathAlone) {
  page("outside.html", "<head></head>\n");
  const std::string outside = dir_ / "outside.html";
  page("site/index.html", "<a href='/x.html'></a><a href='" + outside + "'></a>\n");
  page("site/x.html", "<head></head>\n");
  const Result result = headwriter({"-q", "index.html"}, "site");
  // A root-relative link leads from the start folder, never from the root of the disk (and a
  // Windows drive name is a name in the start folder).
  const std::string under_start = blackbox::underStart(lowered(outside));
  EXPECT_EQ(processing(result.out), "index.html\nx.html\n" + under_start + "\n");
  EXPECT_NE(result.out.find(lines({"", "x.html", "------"})), std::string::npos);
  EXPECT_NE(result.out.find("Take note: " + under_start + " not found\n"), std::string::npos)
      << result.out;
  EXPECT_EQ(dir_.read("outside.html"), "<head></head>\n");
  EXPECT_NE(dir_.read("site/x.html").find(metaLine("author", "webmaster")), std::string::npos);
}

// --check and --diff work every page out as a run would, with the same options, and write
// nothing: no page (same bytes, same modification time), no log.
TEST_F(HeadwriterTest, CheckNamesThePagesARunWouldChangeAndWritesNothing) {
  page("site/index.html", "<head></head>\n<a href='sub/a.html'>a</a>\n");
  page("site/sub/a.html", "<head></head>\n<p>Hills and walks</p>\n");
  writeFixedLog("old log\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check", "-r9", "site/index.html"},
        {"-r9", "-g", "site/index.html", "--check"}}) {
    const Result result = headwriter(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "site/index.html\nsite/sub/a.html\n");
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(fixedLog(), "old log\n");
  struct stat after {};
  ASSERT_EQ(::stat((dir_ / "site/index.html").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtime, kPageTime);
  EXPECT_EQ(dir_.read("site/index.html"), "<head></head>\n<a href='sub/a.html'>a</a>\n");
  // The depth counts: the start page alone.
  EXPECT_EQ(headwriter({"--check", "-r", "site/index.html"}).out, "site/index.html\n");

  // After a run, nothing would change, also a day later.
  ASSERT_EQ(headwriter({"-q", "-r9", "site/index.html"}).status, 0);
  for (const char* page_name : {"site/index.html", "site/sub/a.html"}) {
    utimbuf day_back{kPageTime - 86400, kPageTime - 86400};
    ASSERT_EQ(::utime((dir_ / page_name).c_str(), &day_back), 0);
  }
  const Result settled = headwriter({"--check", "-r9", "site/index.html"});
  EXPECT_EQ(settled.status, 0);
  EXPECT_EQ(settled.out, "");
}

// --check --verbose adds, under each page that would change, one line per meta tag that would
// change, for a reviewer: much shorter than a diff of heads written on one line.
TEST_F(HeadwriterTest, CheckVerboseNamesEachMetaThatWouldChange) {
  page("index.html",
       "<head><meta name=\"author\" content=\"Ann\"><meta name=\"keywords\" content=\"hills\">"
       "</head>\n<body><p>Hills and walks</p></body>\n");
  const Result result = headwriter({"--check", "--verbose", "-f", "-r", "index.html"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            lines({"index.html", "  author: Ann -> webmaster", "  keywords: hills -> hills, walks",
                   "  description: (none) -> Hills and walks", "  robots: (none) -> index, follow",
                   "  language: (none) -> english", "  revisit-after: (none) -> 5-days",
                   "  date-revision: (none) -> " + kDate.substr(1),
                   "  date-creation: (none) -> " + kDate.substr(1)}));
  EXPECT_EQ(dir_.read("index.html").find("<meta name=\"robots\""), std::string::npos);
  const Result alone = headwriter({"--verbose", "index.html"});
  EXPECT_EQ(alone.status, 1);
  EXPECT_TRUE(alone.err.starts_with("headwriter: option --verbose goes with --check\n"));
}

TEST_F(HeadwriterTest, CheckAndDiffFailWhenAPageCannotBeWorkedOut) {
  page("index.html", std::string("<head></head>\n<p>a\0b</p>\n", 24));
  for (const char* mode : {"--check", "--diff"}) {
    Result result = headwriter({mode, "index.html"});
    EXPECT_EQ(result.status, 2) << mode;
    EXPECT_EQ(result.out, "") << mode;
    EXPECT_NE(result.err.find("index.html not rewritten"), std::string::npos) << result.err;
    result = headwriter({mode, "missing.html"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "missing.html not found\n");
  }
}

// The diff applied with patch -p1 (or git apply) gives exactly the bytes of a real run.
TEST_F(HeadwriterTest, DiffAppliedGivesTheBytesOfARun) {
#ifdef _WIN32
  GTEST_SKIP() << "patch is a program of the POSIX host";
#endif
  const std::string patch_program = "/usr/bin/patch";
  if (!fs::exists(patch_program)) GTEST_SKIP() << "patch is not installed";
  const std::string index =
      "<!DOCTYPE html><html><head><meta name=\"generator\" content=\"G\" />"
      "<title>T</title></head><body>\n<p>Caf\xE9 \xFF walks</p><a href='sub/a.html'>a</a>\n"
      "</body></html>";
  const std::string a = "<html>\r\n<head>\r\n</head>\r\n<body><p>Hills</p></body>\r\n</html>\r\n";
  for (const char* copy : {"run", "patched"}) {
    page(std::string(copy) + "/index.html", index);
    page(std::string(copy) + "/sub/a.html", a);
  }
  const Result diff = headwriter({"--diff", "-r9", "index.html"}, "patched");
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.out.rfind("--- a/index.html\n+++ b/index.html\n@@ ", 0), 0u) << diff.out;
  EXPECT_EQ(dir_.read("patched/index.html"), index);
  dir_.write("d.patch", diff.out);
  const Result applied =
      blackbox::run(patch_program, {"-p1", "-s", "-i", dir_ / "d.patch"}, dir_ / "patched");
  EXPECT_EQ(applied.status, 0) << applied.out << applied.err;
  ASSERT_EQ(headwriter({"-q", "-r9", "index.html"}, "run").status, 0);
  EXPECT_EQ(dir_.read("patched/index.html"), dir_.read("run/index.html"));
  EXPECT_EQ(dir_.read("patched/sub/a.html"), dir_.read("run/sub/a.html"));
}

#ifndef _WIN32
// Pages whose names hold a tab, a blank, a line break or a quote: --check names each quoted as git
// quotes names, and --diff patches exactly those pages with patch -p1 and with git apply (the tab
// once made both of them patch about.html).
TEST_F(HeadwriterTest, CheckAndDiffNameOddPagesSoThatPatchesFindThem) {
  const std::vector<std::string> names = {"about.html\tx.html", "my page.html", "two\nlines.html",
                                          "say \"hi\".html"};
  const std::string odd = "<head></head>\n<p>Hills</p>\n", decoy = "<head></head>\n<p>About</p>\n";
  for (const char* copy : {"run", "patch", "git"}) {
    for (const std::string& name : names) page(copy + ("/" + name), odd);
    page(copy + std::string("/about.html"), decoy);
  }
  std::string checked, diff;
  for (const std::string& name : names) {
    checked += headwriter({"--check", "-r", name}, "patch").out;
    diff += headwriter({"--diff", "-r", name}, "patch").out;
    ASSERT_EQ(headwriter({"-q", "-r", name}, "run").status, 0);
  }
  EXPECT_EQ(
      checked,
      "\"about.html\\tx.html\"\nmy page.html\n\"two\\nlines.html\"\n\"say \\\"hi\\\".html\"\n");
  dir_.write("d.patch", diff);
  const std::vector<std::pair<std::string, std::vector<std::string>>> appliers = {
      {"/usr/bin/patch", {"-p1", "-s", "-i", dir_ / "d.patch"}},
      {"/usr/bin/git", {"apply", dir_ / "d.patch"}}};
  for (size_t i = 0; i < appliers.size(); ++i) {
    const auto& [program, args] = appliers[i];
    const std::string copy = i == 0 ? "patch" : "git";
    if (!fs::exists(program)) continue;
    const Result applied = blackbox::run(program, args, dir_ / copy);
    EXPECT_EQ(applied.status, 0) << program << applied.out << applied.err;
    for (const std::string& name : names)
      EXPECT_EQ(dir_.read(copy + "/" + name), dir_.read("run/" + name)) << program << " " << name;
    EXPECT_EQ(dir_.read(copy + "/about.html"), decoy) << program;
  }
}
#endif

// A site's own headwriter.ini, in the start page's folder or the nearest one above, sets the
// keys it holds over those of the file beside the program; --settings names one outright.
TEST_F(HeadwriterTest, SiteSettingsAreFoundFromTheStartPageUp) {
  dir_.write("bin/headwriter.ini", "author=Program\nrobots=noindex\n");
  dir_.write("site/headwriter.ini", "author=Site\nlogfile=" + (dir_ / "site/stolen.txt") + "\n");
  dir_.write("other.ini", "author=Named\n");
  const auto author = [&](const std::vector<std::string>& args) {
    page("site/sub/index.html", "<head></head>\n");
    const Result result = headwriter(args);
    EXPECT_EQ(result.status, 0) << result.out;
    const std::string bytes = dir_.read("site/sub/index.html");
    const size_t at = bytes.find("name=\"author\" content=\"");
    return at == std::string::npos ? std::string()
                                   : bytes.substr(at + 23, bytes.find('"', at + 23) - at - 23);
  };
  EXPECT_EQ(author({"-q", "-r", "site/sub/index.html"}), "Site");
  EXPECT_NE(dir_.read("site/sub/index.html").find(metaLine("robots", "noindex")),
            std::string::npos);
  // -v says which file was read, by its full path.
  const Result view = headwriter({"-v", "-r", "site/sub/index.html"});
  const std::string site_settings = shownPath(dir_ / "site/headwriter.ini");
  EXPECT_NE(view.out.find("\nusing " + site_settings + "\n"), std::string::npos) << view.out;
  // The nearest one wins; a logfile key of a found file never decides where the log goes.
  dir_.write("site/sub/headwriter.ini", "author=Sub\n");
  EXPECT_EQ(author({"-q", "-g", "-r", "site/sub/index.html"}), "Sub");
  fs::remove(dir_ / "site/sub/headwriter.ini");
  EXPECT_EQ(author({"-q", "-g", "-r", "site/sub/index.html"}), "Site");
  EXPECT_FALSE(dir_.exists("site/stolen.txt"));
  // --settings names the file outright.
  EXPECT_EQ(author({"-q", "-r", "--settings", dir_ / "other.ini", "site/sub/index.html"}), "Named");
  EXPECT_EQ(author({"-q", "-r", "--settings=" + (dir_ / "other.ini"), "site/sub/index.html"}),
            "Named");
  const Result missing = headwriter({"--settings", "nothing.ini", "site/sub/index.html"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("Settings file nothing.ini not found"), std::string::npos);
}

#ifndef _WIN32
// Output that cannot be written is a failure: a message on standard error and the status 2.
TEST_F(HeadwriterTest, StandardOutputThatCannotBeWrittenOrIsClosedFailsTheRun) {
  page("index.html", "<head></head>\n");
  for (const char* args : {"--version", "--check index.html", "-r index.html"}) {
    SCOPED_TRACE(args);
    const Result result = blackbox::run(
        "/bin/sh", {"-c", "'" + program_ + "' " + args + " > /dev/full"}, dir_.path().string());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "headwriter: standard output not written: No space left on device\n");
  }
  // Once its output is lost, a run begins no new page, as after an interrupt: the pages under way
  // end whole, no file is left beside them, and the status says that the output was lost. A
  // reader that goes away, or a full disk after some pages (well before the last one is begun,
  // however many pages are worked on at once). A reader that stopped reading is no fault to
  // report, as cat and grep leave it unsaid; a full disk is.
  const int pages = 2000;
  std::string links;
  for (int i = 0; i < pages; ++i) {
    page("p" + std::to_string(i) + ".html", "<head></head>\n");
    links += "<a href='p" + std::to_string(i) + ".html'>p</a>\n";
  }
  for (const char* reader : {"| head -c 10 >/dev/null", ">/dev/full"}) {
    SCOPED_TRACE(reader);
    page("index.html", "<head></head>\n" + links);
    for (int i = 0; i < pages; ++i) page("p" + std::to_string(i) + ".html", "<head></head>\n");
    const Result run = blackbox::run(
        "/bin/bash",
        {"-c", "'" + program_ + "' -r9 index.html " + reader + "; echo \"${PIPESTATUS[0]}\""},
        dir_.path().string());
    EXPECT_EQ(run.out, "2\n");
    EXPECT_EQ(run.err, reader[0] == '|'
                           ? ""
                           : "headwriter: standard output not written: No space left on device\n");
    int rewritten = 0;
    for (int i = 0; i < pages; ++i) {
      const std::string bytes = dir_.read("p" + std::to_string(i) + ".html");
      const bool is_new = bytes.find("<meta name=\"date-creation\"") != std::string::npos;
      EXPECT_TRUE(bytes == "<head></head>\n" || (is_new && bytes.ends_with("</head>\n"))) << i;
      rewritten += is_new;
    }
    EXPECT_GT(rewritten, 0);
    EXPECT_LT(rewritten, pages / 2);
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
}
#endif

#ifndef _WIN32
// A page that another run of the suite holds locked longer than five seconds is reported and
// left alone, and the run goes on: its "Before:" block shows what it holds, and its links are
// followed.
TEST_F(HeadwriterTest, APageLockedByAnotherRunIsLeftAloneAndItsLinksFollowed) {
  const std::string index =
      "<head>\n<meta name=\"author\" content=\"someone\">\n</head>\n<a href='b.html'>b</a>\n";
  page("index.html", index);
  page("b.html", "<head></head>\n");
  const int fd = ::open((dir_ / "index.html").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const Result result = headwriter({"-r9", "index.html"});
  ::close(fd);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find("Before:\nAUTHOR : someone\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Take note: index.html not rewritten, it is locked by another run\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\n2 pages\n"), std::string::npos) << result.out;
  EXPECT_EQ(dir_.read("index.html"), index);
  EXPECT_NE(dir_.read("b.html").find("<meta name=\"date-creation\""), std::string::npos);
}
#endif

}  // namespace
