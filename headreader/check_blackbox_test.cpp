// Black-box tests of headreader --check: the built program run on small sites in a scratch
// folder. Only the findings go to standard output, one line per broken target; the closing line
// goes to standard error.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "testsupport/blackbox.h"
#ifdef HAVE_JSON_PARSER
#include <nlohmann/json.hpp>
#endif

namespace {

class Check : public ::testing::Test {
 protected:
  Check() : program_(dir_.install("headreader", "bin")) { dir_.write("home/.keep", ""); }

  // Runs headreader --check and the arguments in the folder `cwd` of the scratch folder.
  blackbox::Result check(std::vector<std::string> args, const std::string& cwd = "") const {
    args.insert(args.begin(), "--check");
    return blackbox::run(program_, args, cwd.empty() ? dir_.path().string() : dir_ / cwd,
                         dir_ / "home");
  }

  blackbox::ScratchDir dir_;
  const std::string program_;
};

// `lines` as the tools' messages show them: the paths of their targets and pages with "\" between
// their parts on Windows (see blackbox::shownPath). The lines hold "/" nowhere else.
std::string shown(std::string lines) {
  const std::string separator = blackbox::shownPath("/");
  for (size_t at = 0; (at = lines.find('/', at)) != std::string::npos; at += separator.size())
    lines.replace(at, 1, separator);
  return lines;
}

// Every reference of every tag is checked, wherever it stands: each srcset candidate, the data
// of an object, a poster, a link of any rel, a script, and images before and after the page's
// last link. A form's action and external addresses are not.
TEST_F(Check, EveryReferenceOfEveryTag) {
  dir_.write("index.html",
             "<html><head><link rel=stylesheet href=gone.css><link rev=made href=ann@example.org>\n"
             "<script src=gone.js></script></head><body><img src=before.png>\n"
             "<img srcset='here.png 1x, gone-2x.png 2x' src=here.png>"
             "<object data=gone.svg></object><video poster=gone.jpg src=here.png></video>\n"
             "<form action=send.php></form><a href='https://example.org/gone.html'>x</a>"
             "<a href=here.html>last link</a><img src=after.png></body></html>\n");
  dir_.write("here.png", "");
  dir_.write("here.html", "<a href=index.html>back</a>");
  const blackbox::Result result = check({"index.html"});
  EXPECT_EQ(result.out,
            "after.png: missing, linked from 1 page (first: index.html:4:115)\n"
            "ann@example.org: missing, linked from 1 page (first: index.html:1:68)\n"
            "before.png: missing, linked from 1 page (first: index.html:2:52)\n"
            "gone-2x.png: missing, linked from 1 page (first: index.html:3:27)\n"
            "gone.css: missing, linked from 1 page (first: index.html:1:39)\n"
            "gone.jpg: missing, linked from 1 page (first: index.html:3:101)\n"
            "gone.js: missing, linked from 1 page (first: index.html:2:13)\n"
            "gone.svg: missing, linked from 1 page (first: index.html:3:69)\n");
  EXPECT_EQ(result.err, "Checked 2 pages: 8 broken targets\n");
  EXPECT_EQ(result.status, 1);
}

// A fragment needs an id, or the name of an <a>, in the page it names, compared exactly after
// character references and percent escapes; the empty fragment and "top" always hold. The pages
// it names may come later in the crawl, and a fragment of a file that is no page is not looked
// for, nor one of a page that sends the browser on. A missing page is told once, fragments and
// all.
TEST_F(Check, FragmentsNeedTheirAnchors) {
  dir_.write("index.html",
             "<h2 id='intro'>I</h2><a name='old'></a><p id='caf&#233;'>\n"
             "<a href='#intro'></a><a href='#old'></a><a href='#Intro'></a><a href='#top'></a>"
             "<a href='#'></a><a href='#caf%C3%A9'></a><a href='index.html#NO-SUCH-ANCHOR'></a>\n"
             "<a href='b.html#later'></a><a href='b.html#nowhere'></a><a href='c.png#x'></a>"
             "<a href='gone.html#a'></a><a href='gone.html#b'></a><a href='r.html#x'></a>\n");
  // A page that sends the browser on is not where a fragment is meant to be found.
  dir_.write("r.html", "<meta http-equiv='refresh' content='0;URL=b.html'>");
  dir_.write("b.html",
             "<a href='index.html#intro'></a><a href='index.html#nowhere'></a>"
             "<div ID=later></div>");
  dir_.write("c.png", "");
  const blackbox::Result result = check({"index.html"});
  EXPECT_EQ(result.out,
            "b.html#nowhere: missing fragment, linked from 1 page (first: index.html:3:37)\n"
            "gone.html: missing, linked from 1 page (first: index.html:3:88)\n"
            "index.html#Intro: missing fragment, linked from 1 page (first: index.html:2:50)\n"
            "index.html#NO-SUCH-ANCHOR: missing fragment, linked from 1 page "
            "(first: index.html:2:131)\n"
            "index.html#nowhere: missing fragment, linked from 1 page (first: b.html:1:41)\n");
  EXPECT_EQ(result.status, 1);
}

#ifndef _WIN32
// On a system whose names tell letter case apart, a target that exists only in other letters
// is broken for a web server; the page is still read, as the crawl finds it.
TEST_F(Check, ATargetInOtherLettersIsBroken) {
  dir_.write("index.html", "<a href='SQL-Select.HTML#x'>s</a><img src='Img/Logo.png'>");
  dir_.write("sql-select.html", "<p id=x><a href='gone.html'>g</a>");
  dir_.write("img/logo.png", "");
  const blackbox::Result result = check({"index.html"});
  EXPECT_EQ(result.out,
            "Img/Logo.png: differs in letter case from img/logo.png, linked from 1 page "
            "(first: index.html:1:44)\n"
            "SQL-Select.HTML: differs in letter case from sql-select.html, linked from 1 page "
            "(first: index.html:1:10)\n"
            "gone.html: missing, linked from 1 page (first: sql-select.html:1:18)\n");
  EXPECT_EQ(result.status, 1);
}
#endif

// A folder needs its index page (index.html or index.htm), which is then read; names are read
// with their percent escapes, and a query leads to its page.
TEST_F(Check, FoldersNeedAnIndexPage) {
  dir_.write("site/index.html",
             "<a href='sub/'>s</a><a href='guide/'>g</a><a href='guide'>g</a><a href='old/'>o</a>"
             "<a href='my%20page.html?x=1'>m</a><a href='index.html/'>i</a><a href='/'>r</a>");
  dir_.write("site/sub/a.html", "");
  dir_.write("site/old/index.htm", "");
  dir_.write("site/guide/index.html", "<a href='../gone.html'>g</a>");
  dir_.write("site/my page.html", "");
  const blackbox::Result result = check({"site/index.html"});
  EXPECT_EQ(
      result.out,
      shown("site/gone.html: missing, linked from 1 page (first: site/guide/index.html:1:10)\n"
            "site/index.html/: missing, linked from 1 page (first: site/index.html:1:127)\n"
            "site/sub/: folder without index.html, linked from 1 page "
            "(first: site/index.html:1:10)\n"));
  EXPECT_EQ(result.err, "Checked 4 pages: 3 broken targets\n");
}

// A start that is no page is no pass: a folder means every page under it, each a start of its
// own, so that a page no link reaches is checked too; anything else ends with the status 2.
TEST_F(Check, AFolderMeansEveryPageUnderIt) {
  dir_.write("site/index.html", "<a href='guide/a.html'>a</a>");
  dir_.write("site/guide/a.html", "<a href='../index.html'>i</a>");
  dir_.write("site/guide/orphan.html", "<a href='gone.html'>g</a>");
  dir_.write("site/old/lost.htm", "");
  dir_.write("site/.hidden/x.html", "<a href='gone.html'>g</a>");
  dir_.write("site/logo.png", "");
  dir_.write("site/empty/.keep", "");
  for (const auto& [start, cwd, folder] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"site", "", "site/guide/"}, {".", "site", "guide/"}, {"guide/", "site", "guide/"}}) {
    SCOPED_TRACE(start);
    const blackbox::Result result = check({start}, cwd);
    EXPECT_EQ(result.out, shown(folder + "gone.html: missing, linked from 1 page (first: " +
                                folder + "orphan.html:1:10)\n"));
    EXPECT_EQ(result.status, 1);
    // From guide/, its pages lead to the start page, which is checked too.
    EXPECT_EQ(result.err, start == "guide/"
                              ? "Checked 3 pages: 1 broken target; 1 page that no link reaches\n"
                              : "Checked 4 pages: 1 broken target; 2 pages that no link reaches\n");
  }
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"site/logo.png", "site/logo.png is not a page"},
      {"site/empty", "site/empty holds no page"},
      {"site/gone.html", "site/gone.html not found"},
  };
  for (const auto& [start, message] : refused) {
    const blackbox::Result result = check({start});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, shown(message + "\n"));
    EXPECT_EQ(result.status, 2);
  }
  // Whatever lies outside the site's root is not looked at, whether it is there or not.
  dir_.write("outside.html", "");
  for (const std::string start : {"../outside.html", "..", "../missing.html"}) {
    const blackbox::Result result = check({"--root", ".", start}, "site");
    EXPECT_EQ(result.err, shown(start + " is outside the site\n"));
    EXPECT_EQ(result.status, 2);
  }
}

#ifndef _WIN32
// A start that is there but cannot be read is no pass either; a FIFO is never waited on.
TEST_F(Check, AStartThatCannotBeReadIsNoPass) {
  ASSERT_EQ(mkfifo((dir_ / "fifo.html").c_str(), 0600), 0);
  const blackbox::Result result = check({"fifo.html"});
  EXPECT_EQ(result.err, "fifo.html could not be read\n");
  EXPECT_EQ(result.status, 2);
}
#endif

// One line per broken target, however many pages lead to it and however they name it;
// --verbose lists where each reference stands.
TEST_F(Check, OneLinePerTargetAndEveryPlaceWithVerbose) {
  dir_.write("index.html",
             "<a href='a.html'></a><a href='sub/b.html'></a>\n"
             "<link href='gone.css'><img src='./gone.css'>");
  dir_.write("a.html", "<link href='gone.css'>");
  dir_.write("sub/b.html", "\n\n  <link href='../gone.css'>");
  blackbox::Result result = check({"index.html"});
  EXPECT_EQ(result.out, "gone.css: missing, linked from 3 pages (first: index.html:2:13)\n");
  result = check({"--verbose", "index.html"});
  EXPECT_EQ(result.out, shown("gone.css: missing, linked from 3 pages\n"
                              "  index.html:2:13\n"
                              "  index.html:2:33\n"
                              "  sub/b.html:3:15\n"
                              "  a.html:1:13\n"));
}

// An ignored target is counted, not told: --ignore (as the page writes the reference, or as
// the finding names its target) and the ignore lines of the site's headwriter.ini add up.
TEST_F(Check, IgnoredTargetsAreCountedNotTold) {
  dir_.write("site/index.html",
             "<link rev=made href=docs@example.org><img src=big/photo.jpg>"
             "<a href='old.html'>o</a><a href='#nowhere'>n</a><a href='other.html'>x</a>");
  dir_.write("site/other.html", "<img src=./big/photo.jpg>");
  blackbox::Result result = check({"site/index.html"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Checked 2 pages: 4 broken targets\n");
  result = check({"--ignore", "*@*", "--ignore=site/big/*", "site/index.html"});
  EXPECT_EQ(result.out,
            shown("site/index.html#nowhere: missing fragment, linked from 1 page "
                  "(first: site/index.html:1:94)\n"
                  "site/old.html: missing, linked from 1 page (first: site/index.html:1:70)\n"));
  EXPECT_EQ(result.err, "Checked 2 pages: 2 broken targets, 2 ignored\n");
  dir_.write("site/headwriter.ini",
             "author=Ann\nignore=*@*\nignore = old.html\n"
             "ignore=*#nowhere\nignore=*/photo.jpg\n");
  result = check({"site/index.html"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Checked 2 pages: 0 broken targets, 4 ignored\n");
  EXPECT_EQ(result.status, 0);
}

// --format github gives one workflow annotation per broken target, at its first reference (each
// reference with --verbose); --format json (or --json) one JSON object per broken target.
TEST_F(Check, FormatsForContinuousIntegration) {
  dir_.write("a,b.html", "<a href='gone.html'>g</a>\n<img src='gone.html'>");
  dir_.write("index.html", "<a href='a,b.html'>a</a><a href='A,B.html'>a</a>");
  blackbox::Result result = check({"--format", "github", "index.html"});
  EXPECT_EQ(result.out,
#ifndef _WIN32
            "::error file=index.html,line=1,col=34::A,B.html: differs in letter case from "
            "a,b.html, linked from 1 page\n"
#endif
            "::error file=a%2Cb.html,line=1,col=10::gone.html: missing, linked from 1 page\n");
  result = check({"--format=github", "--verbose", "index.html"});
  EXPECT_NE(result.out.find("::error file=a%2Cb.html,line=2,col=11::gone.html: missing"),
            std::string::npos)
      << result.out;
#ifdef HAVE_JSON_PARSER
  for (const char* option : {"--json", "--format=json"}) {
    result = check({option, "--verbose", "index.html"});
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line) && line.find("gone.html") == std::string::npos) {
    }
    EXPECT_EQ(nlohmann::json::parse(line),
              nlohmann::json::parse(R"({"target":"gone.html","problem":"missing","pages":1,)"
                                    R"("references":[{"page":"a,b.html","line":1,"column":10},)"
                                    R"({"page":"a,b.html","line":2,"column":11}]})"));
  }
#endif
}

TEST_F(Check, OptionsOfTheCheckGoWithIt) {
  for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--verbose", "index.html"}, "option --verbose goes with --check"},
           {{"--ignore", "*.png", "index.html"}, "option --ignore goes with --check"},
           {{"--check", "--format", "xml", "index.html"},
            "option --format takes text, github or json, not xml"}}) {
    const blackbox::Result result =
        blackbox::run(program_, args, dir_.path().string(), dir_ / "home");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.starts_with("headreader: " + message + "\n")) << result.err;
  }
}

}  // namespace
