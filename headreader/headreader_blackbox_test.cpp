// Black-box tests of headreader: the built program run on small sites in a scratch folder, with
// HOME pointing into it so that the fixed log file stays there too (on Windows it is
// c:\headreader.log).
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/blackbox.h"
#include "testsupport/letter_case.h"
#ifdef HAVE_JSON_PARSER
#include <nlohmann/json.hpp>
#endif

namespace {

using blackbox::shownPath;

const char* const kBanner = "Headreader. A Talvane program.\n";

std::string lines(const std::vector<std::string>& each) {
  std::string all;
  for (const std::string& line : each) all += line + "\n";
  return all;
}

class Headreader : public ::testing::Test {
 protected:
  Headreader() : program_(dir_.install("headreader", "bin")) { dir_.write("home/.keep", ""); }

  // Runs headreader in the folder `cwd` of the scratch folder (its root when empty).
  blackbox::Result run(const std::vector<std::string>& args, const std::string& cwd = "") const {
    return blackbox::run(program_, args, cwd.empty() ? dir_.path().string() : dir_ / cwd,
                         dir_ / "home");
  }
  std::string settingsFile() const { return blackbox::besideProgram(program_, ".ini"); }
  std::filesystem::path fixedLogPath() const {
    return blackbox::fixedLogPath("headreader", dir_.path() / "home");
  }
  std::string fixedLog() const { return blackbox::readFile(fixedLogPath()); }
  bool fixedLogExists() const { return std::filesystem::exists(fixedLogPath()); }
  void writeFixedLog(const std::string& bytes) const { blackbox::writeFile(fixedLogPath(), bytes); }

  blackbox::ScratchDir dir_;
  const std::string program_;
};

// A start page with two metas, a local link to a page without metas or links, and an external
// link.
class SmallSite : public Headreader {
 protected:
  SmallSite() {
    dir_.write("site/index.html",
               "<html><head>\n"
               "<title>Home</title>\n"
               "<meta name=\"description\" content=\"My page\">\n"
               "<META NAME='keywords' CONTENT='walks, hills'>\n"
               "</head><body>\n"
               "<a href=\"Walks.html\">Walks</a> <a href=\"http://www.example.org/\">Out</a>\n"
               "</body></html>\n");
    dir_.write("site/walks.html", "<html><body>Nothing here.</body></html>\n");
  }
};

TEST_F(SmallSite, ReportLayout) {
  const std::string report = lines({
      "Headreader. A Talvane program.",
      "",
      shownPath("site/index.html"),
      "---------------",
      "DESCRIPTION : My page",
      "KEYWORDS : walks, hills",
      "Link:walks.html",
      "External link:http://www.example.org/",
      "",
      shownPath("site/walks.html"),
      "---------------",
      "*** No any meta tag ***",
      "",
      "List of parsed files:",
      "index.html",
      "walks.html",
      "2 pages",
  });
  const blackbox::Result result = run({"site/index.html"});
  EXPECT_EQ(result.out, report);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// A meta tag in an HTML comment or written by a script is no meta tag of the page, and a ">" in
// a quoted value does not end its tag.
TEST_F(Headreader, MetasOfCommentsAndScriptsAreNotReported) {
  dir_.write("p.html", lines({"<html><head>", "<!-- old: <meta name=\"robots\" (removed) -->",
                              "<script>document.write('<meta name=\"viewport\" content=\"width=' "
                              "+ w + '\">');</script>",
                              "<meta name=\"price\" content=\"Prices > 5 EUR\">",
                              "</head><body></body></html>"}));
  EXPECT_EQ(run({"-m", "p.html"}).out,
            std::string(kBanner) + lines({"", "p.html", "------", "PRICE : Prices > 5 EUR", "",
                                          "List of parsed files:", "p.html", "1 pages"}));
}

TEST_F(SmallSite, Switches) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string closing =
      lines({"", "List of parsed files:", "index.html", "walks.html", "2 pages"});
  const std::vector<Case> cases = {
      {{"-m", "site/index.html"},
       kBanner +
           lines({"", shownPath("site/index.html"), "---------------", "DESCRIPTION : My page",
                  "KEYWORDS : walks, hills", "", shownPath("site/walks.html"), "---------------",
                  "*** No any meta tag ***"}) +
           closing},
      {{"-links", "site/index.html"},
       kBanner +
           lines({"", shownPath("site/index.html"), "---------------", "Link:walks.html",
                  "External link:http://www.example.org/", "", shownPath("site/walks.html"),
                  "---------------"}) +
           closing},
      {{"-M", "-l", "site/index.html"},
       kBanner +
           lines({"", shownPath("site/index.html"), "---------------", "",
                  shownPath("site/walks.html"), "---------------"}) +
           closing},
  };
  for (const Case& c : cases) {
    const blackbox::Result result = run(c.args);
    EXPECT_EQ(result.out, c.out) << c.args[0];
    EXPECT_EQ(result.status, 0);
  }
}

TEST_F(SmallSite, LogHoldsTheConsoleLinesAndIsRemovedByTheNextRun) {
  const std::string console = run({"-m", "site/index.html"}).out;
  const blackbox::Result logged = run({"-m", "-g", "site/index.html"});
  EXPECT_EQ(logged.out, "");
  EXPECT_EQ(logged.status, 0);
  EXPECT_EQ(fixedLog(), console);

  run({"site/index.html"});
  EXPECT_FALSE(fixedLogExists());
}

TEST_F(SmallSite, UsageText) {
  const std::string usage = lines({
      "Headreader 1.7 - http://headwriter.example.org/",
      "Display metas inside head section of html files and links",
      "usage:  headreader [option] filename",
      "options:",
      "   -m   displays meta tags only",
      "   -l   displays links only",
      "   -g   output a log file rather than screen",
      "   --json   one JSON object per page, one per line",
      "   --check  list only the references that lead nowhere (the page may be a folder)",
      "   --format text|github|json  how --check lists them",
      "   --verbose  with --check, every page and place that names each one",
      "   --ignore PATTERN  with --check, leave out the targets that PATTERN matches",
      "   --root DIR  keep to the site in DIR (by default the folder that holds .git)",
  });
  writeFixedLog("earlier run\n");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"-x", "site/index.html"},
      {"-g", "-x", "site/index.html"},
      {"-", "site/index.html"},
      {"site/walks.html", "site/index.html"},
#ifdef _WIN32
      {"/x", "site/index.html"},
#else
      // An argument beginning with "/" is a path here, not an option.
      {"/m", "site/index.html"},
#endif
  };
  for (const auto& args : cases) {
    const blackbox::Result result = run(args);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, usage) << args.size();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(fixedLog(), "earlier run\n") << "a usage error leaves the log alone";
  }
}

// --help and --version themselves are tested for the four programs at once
// (sitehelpers/standard_options_blackbox_test.cpp). Another option of more than two characters,
// but -links, is a mistyped one: it is named, before the usage text, and nothing is read or
// written.
TEST_F(SmallSite, MistypedOptionsAreNamed) {
  writeFixedLog("earlier run\n");
  const std::string usage = run({}).err;  // checked line by line above
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--HELP", "site/index.html"}, "unknown option --HELP; did you mean --help?"},
      {{"--jsn", "site/index.html"}, "unknown option --jsn; did you mean --json?"},
      {{"-check", "site/index.html"}, "unknown option -check; did you mean --check?"},
      {{"-help", "site/index.html"}, "unknown option -help; did you mean --help?"},
      {{"-metas", "site/index.html"}, "unknown option -metas"},
      {{"-m", "-json"}, "unknown option -json; did you mean --json?"},
  };
  for (const auto& [args, message] : cases) {
    const blackbox::Result refused = run(args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "headreader: " + message + "\n" + usage);
  }
  EXPECT_EQ(fixedLog(), "earlier run\n");
}

TEST_F(Headreader, MissingStartPage) {
  const blackbox::Result alone = run({"-m"});
  EXPECT_EQ(alone.out, std::string(kBanner) + "-m not found\n");
  EXPECT_EQ(alone.status, 2);

  const blackbox::Result logged = run({"-g", "nothing.html"});
  EXPECT_EQ(logged.out, "");
  EXPECT_EQ(logged.status, 2);
  EXPECT_EQ(fixedLog(), std::string(kBanner) + "nothing.html not found\n");
}

#ifndef _WIN32
// Letter case and symbolic links are matters of POSIX systems.
TEST_F(Headreader, ALogThatDiffersOnlyInLetterCaseIsNotRemoved) {
  dir_.write("home/.HeadReader.Log", "mine\n");
  dir_.write("a.html", "<head></head>\n");
  EXPECT_EQ(run({"a.html"}).status, 0);
  EXPECT_EQ(dir_.read("home/.HeadReader.Log"), "mine\n");
}

// A link opens the page under the name the page writes: of two names that differ only in letter
// case, the one written is reported. A name that exists in no letter case as written finds the
// page without regard to case. Links and names are shown in lower case.
TEST_F(Headreader, ALinkedPageIsOpenedUnderTheNameThePageWrites) {
  const std::vector<blackbox::LetterCaseName>& cases = blackbox::letterCaseNames();
  for (size_t i = 0; i < cases.size(); ++i) {
    const blackbox::LetterCaseName& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::string folder = "case" + std::to_string(i) + "/";
    dir_.write(folder + "index.html", "<a href='" + c.written + "'>x</a>\n");
    dir_.write(folder + c.opened,
               "<head><meta name='description' content='the page written'></head>\n");
    if (!c.other.empty())
      dir_.write(folder + c.other, "<head><meta name='description' content='the other'></head>\n");

    const std::string link = blackbox::lowered(c.written);
    const std::string shown = folder + link;
    EXPECT_EQ(run({folder + "index.html"}).out,
              std::string(kBanner) +
                  lines({"", folder + "index.html", std::string(folder.size() + 10, '-'),
                         "*** No any meta tag ***", "Link:" + link, "", shown,
                         std::string(shown.size(), '-'), "DESCRIPTION : the page written", "",
                         "List of parsed files:", std::min(link, std::string("index.html")),
                         std::max(link, std::string("index.html")), "2 pages"}));
  }
}

TEST_F(Headreader, ASymbolicLinkToAnAncestorFolderLeadsToNoNewPage) {
  // The page's own name through the link, in other letters too, is the same page.
  dir_.write("cyc/index.html",
             "<a href=\"loop/index.html\"></a><a href=\"loop/INDEX.html\"></a>"
             "<a href=\"loop/loop/b.html\"></a>\n");
  dir_.write("cyc/b.html", "<a href=\"loop/b.html\"></a>\n");
  std::filesystem::create_directory_symlink(".", dir_.path() / "cyc/loop");
  const blackbox::Result result = run({"-m", "cyc/index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.substr(result.out.find("List of parsed files:")),
            lines({"List of parsed files:", "index.html", "loop/loop/b.html", "2 pages"}));
}
#endif

TEST_F(Headreader, StartPageThatIsNoPage) {
  dir_.write("notes.txt", "<a href='a.html'>a</a>\n");
  dir_.write("a.html", "");
  EXPECT_EQ(run({"notes.txt"}).out,
            std::string(kBanner) + lines({"", "List of parsed files:", "", "0 pages"}));
}

// Pages are reported depth first, in the order their links were found, and a page already known
// is not reported again even when a later page links to it before its turn comes.
TEST_F(Headreader, DepthFirstOrder) {
  dir_.write("s/a.html", "<a href='b.html'></a><a href='c.html'></a>");
  dir_.write("s/b.html", "<a href='c.html'></a><a href='gone.html'></a><a href='d.html'></a>");
  dir_.write("s/c.html", "<a href='a.html'></a>");
  dir_.write("s/d.html", "");
  EXPECT_EQ(run({"-l", "s/a.html"}).out, std::string(kBanner) + lines({
                                                                    "",
                                                                    shownPath("s/a.html"),
                                                                    "--------",
                                                                    "Link:b.html",
                                                                    "Link:c.html",
                                                                    "",
                                                                    shownPath("s/b.html"),
                                                                    "--------",
                                                                    "Link:c.html",
                                                                    "Link:gone.html",
                                                                    "Link:d.html",
                                                                    "gone.html no found",
                                                                    "",
                                                                    shownPath("s/d.html"),
                                                                    "--------",
                                                                    "",
                                                                    shownPath("s/c.html"),
                                                                    "--------",
                                                                    "Link:a.html",
                                                                    "",
                                                                    "List of parsed files:",
                                                                    "a.html",
                                                                    "b.html",
                                                                    "c.html",
                                                                    "d.html",
                                                                    "4 pages",
                                                                }));
}

// Links are the href and src values of the page's tags, in page order, listed lowered and once
// each: each quirk below is how the tool sees a site, not a fault of the test.
TEST_F(Headreader, LinkScanning) {
  dir_.write(
      "site/index.html",
      "<a HREF='INDEX.HTML'>home</a>\n"
      "<a href=\"page.html#top\">t</a><a href=\"page.php?id=3\">q</a><a href=\"#top\">x</a>\n"
      "<a href=\"https://secure.example.org/form.html\">s</a>\n"
      "<a href=\"mailto:ann@example.org\">m</a>\n"
      "<a href = 'spaced.html'>a blank around the =</a>\n"
      "<a href='News.html'>news</a><a href='news.html'>again</a>\n"
      "<a href='007'>a</a><a href='7'>b</a><a href='1e3'>c</a><a href='1000'>d</a>\n"
      "<a href='ftp://files.example.org/x.html'>f</a>\n");
  dir_.write("site/NEWS.HTML", "<img src='a.gif'><a href='index.html'>i</a><img src='b.gif'>");
  dir_.write("site/page.html", "");
  EXPECT_EQ(run({"-l", "site/index.html"}).out,
            std::string(kBanner) + lines({
                                       "",
                                       shownPath("site/index.html"),
                                       "---------------",
                                       "Link:index.html",
                                       "Link:page.html#top",
                                       "Link:page.php?id=3",
                                       "External link:https://secure.example.org/form.html",
                                       "External link:mailto:ann@example.org",
                                       "Link:spaced.html",
                                       "Link:news.html",
                                       "Link:007",
                                       "Link:1e3",
                                       "External link:ftp://files.example.org/x.html",
                                       "",
                                       shownPath("site/page.html"),
                                       "--------------",
                                       "page.php no found",
                                       "spaced.html no found",
                                       "",
                                       shownPath("site/news.html"),
                                       "--------------",
                                       "Link:a.gif",
                                       "Link:index.html",
                                       "Link:b.gif",
                                       "",
                                       "List of parsed files:",
                                       "index.html",
                                       "news.html",
                                       "page.html",
                                       "3 pages",
                                   }));
}

// Each href and src of each tag, in page order: a script's src, an image before the page's last
// link, a quoted value up to its own quote, escapes decoded for the file; never text inside
// another attribute's value.
TEST_F(Headreader, LinksAreTheHrefAndSrcOfEachTagAsABrowserReadsThem) {
  dir_.write("index.html",
             "<img src='logo.gif'><script src=\"menu.php\"></script>\n"
             "<a onclick=\"location.href='mai'+'lto:'\" href=\"it's.html\">i</a>\n"
             "<a\nhref=b.html>b</a><a href='my%20page.html'>m</a>\n");
  dir_.write("menu.php", "");
  dir_.write("it's.html", "");
  dir_.write("my page.html", "");
  const std::vector<std::string> expected = {"",
                                             "index.html",
                                             "----------",
                                             "Link:logo.gif",
                                             "Link:menu.php",
                                             "Link:it's.html",
                                             "Link:b.html",
                                             "Link:my%20page.html",
                                             "",
                                             "menu.php",
                                             "--------",
                                             "",
                                             "it's.html",
                                             "---------",
                                             "b.html no found",
                                             "",
                                             "my page.html",
                                             "------------",
                                             "",
                                             "List of parsed files:",
                                             "index.html",
                                             "it's.html",
                                             "menu.php",
                                             "my page.html",
                                             "4 pages"};
  EXPECT_EQ(run({"-l", "index.html"}).out, std::string(kBanner) + lines(expected));
}

// Two names of one file are one page: the count is that of the files reached.
TEST_F(Headreader, NamesThatLeadToOneFileAreOnePage) {
  dir_.write("doc/index.html", "<a href='a.html'>a</a><a href='../doc/a.html'>b</a>");
  dir_.write("doc/a.html", "<a href='../doc/index.html'>i</a>");
  const std::string out = run({"-m", "doc/index.html"}).out;
  EXPECT_EQ(out.substr(out.find("List of parsed files:")),
            lines({"List of parsed files:", "a.html", "index.html", "2 pages"}));
}

TEST_F(Headreader, SecondNameOfTheStartPageIsTheSamePage) {
  dir_.write("site/index.html", "<a href='./index.html'>me</a><a href='/index.html'>root</a>");
  EXPECT_EQ(run({"-l", "site/index.html"}).out,
            std::string(kBanner) +
                lines({"", shownPath("site/index.html"), "---------------", "Link:./index.html",
                       "Link:/index.html", "", "List of parsed files:", "index.html", "1 pages"}));
}

// A link resolves from the folder of the page that holds it; a root-relative one from the start
// folder. Each page a browser reaches is reported, and only a missing one is " no found".
TEST_F(Headreader, LinksResolveAgainstTheFolderOfTheirPage) {
  dir_.write("site/index.html", "<a href='sub/a.html'>a</a>");
  dir_.write("site/sub/a.html",
             "<a href='b.html'>b</a><a href='../index.html'>i</a><a href='/c.html#x'>c</a>"
             "<a href='gone.html'>g</a>");
  dir_.write("site/sub/b.html", "");
  dir_.write("site/b.html", "");
  dir_.write("site/c.html", "");
  EXPECT_EQ(run({"-l", "site/index.html"}).out,
            std::string(kBanner) + lines({"",
                                          shownPath("site/index.html"),
                                          "---------------",
                                          "Link:sub/a.html",
                                          "",
                                          shownPath("site/sub/a.html"),
                                          "---------------",
                                          "Link:b.html",
                                          "Link:../index.html",
                                          "Link:/c.html#x",
                                          "Link:gone.html",
                                          "",
                                          shownPath("site/sub/b.html"),
                                          "---------------",
                                          "",
                                          shownPath("site/c.html"),
                                          "-----------",
                                          "sub/gone.html no found",
                                          "",
                                          "List of parsed files:",
                                          "c.html",
                                          "index.html",
                                          "sub/a.html",
                                          "sub/b.html",
                                          "4 pages"}));
}

// A chain of links between two folders ("../b/p2.html", "../a/p3.html", ...) reaches every
// page, however long: names are resolved, so they never grow past what a path may hold.
TEST_F(Headreader, ALongChainAcrossFoldersReachesEveryPage) {
  const int pages = 1000;
  dir_.write("site/index.html", "<a href='a/p1.html'>1</a>");
  for (int i = 1; i <= pages; ++i) {
    const std::string next =
        std::string(i % 2 ? "b" : "a") + "/p" + std::to_string(i + 1) + ".html";
    dir_.write(std::string("site/") + (i % 2 ? "a" : "b") + "/p" + std::to_string(i) + ".html",
               i < pages ? "<a href='../" + next + "'>n</a>" : std::string("end"));
  }
  const blackbox::Result result = run({"-m", "site/index.html"});
  EXPECT_EQ(result.out.find("no found"), std::string::npos) << result.out.substr(0, 2000);
  EXPECT_NE(result.out.find("\n" + std::to_string(pages + 1) + " pages\n"), std::string::npos);
}

// --json: one object per page, one per line, in report order, that a real parser reads back;
// bytes that are not UTF-8 come as the replacement character. Each link tells the line and the
// column where its value begins.
TEST_F(Headreader, JsonGivesOneObjectPerPageInReportOrder) {
  dir_.write("site/index.html",
             "<html><head><meta name=\"Description\" content=\"Caf\xE9 \\ \"quoted\"\">"
             "</head><body><a href='sub/a.html'>a</a><a href='https://x.org/'>x</a>\n"
             "<img src='gone.png'></body></html>");
  dir_.write("site/sub/a.html", "<a href='../index.html'>i</a><a href='b.html'>b</a>");
  const blackbox::Result result = run({"--json", "site/index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
#ifdef HAVE_JSON_PARSER
  std::vector<nlohmann::json> pages;
  std::istringstream lines_read(result.out);
  for (std::string line; std::getline(lines_read, line);)
    pages.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(pages.size(), 2u) << result.out;
  EXPECT_EQ(pages[0]["page"], "site/index.html");
  EXPECT_EQ(pages[0]["metas"][0]["name"], "Description");
  EXPECT_EQ(pages[0]["metas"][0]["content"], "Caf\xEF\xBF\xBD \\ ");
  EXPECT_EQ(pages[0]["links"][0],
            nlohmann::json::parse(R"({"value":"sub/a.html","line":1,"column":86,"kind":"local",)"
                                  R"("path":"site/sub/a.html","exists":true})"));
  EXPECT_EQ(pages[0]["links"][1],
            nlohmann::json::parse(
                R"({"value":"https://x.org/","line":1,"column":112,"kind":"external"})"));
  EXPECT_EQ(pages[0]["links"][2]["exists"], false);
  EXPECT_EQ(pages[0]["links"][2]["line"], 2);
  EXPECT_EQ(pages[0]["links"][2]["column"], 11);
  EXPECT_EQ(pages[1]["page"], "site/sub/a.html");
  EXPECT_EQ(pages[1]["links"][1]["path"], "site/sub/b.html");
  EXPECT_EQ(pages[1]["links"][1]["exists"], false);
#endif
}

#if !defined(_WIN32) && defined(HAVE_JSON_PARSER)
// A link whose file exists only in other letters tells the name it exists under: a web server
// would not find it.
TEST_F(Headreader, JsonTellsALinkFoundInOtherLetters) {
  dir_.write("site/index.html", "<img src='Img/Logo.PNG'><a href='./img/logo.png'>l</a>");
  dir_.write("site/img/logo.png", "");
  const blackbox::Result result = run({"--json", "site/index.html"});
  const nlohmann::json page = nlohmann::json::parse(result.out);
  ASSERT_EQ(page["links"].size(), 2u);
  EXPECT_EQ(page["links"][0]["exists"], true);
  EXPECT_EQ(page["links"][0]["case"], "site/img/logo.png");
  EXPECT_FALSE(page["links"][1].contains("case"));
}
#endif

// A page that names an absolute path reaches nothing outside the start directory (or, without
// one, the current directory).
TEST_F(Headreader, LinkNeverReachesAnAbsolutePath) {
  dir_.write("outside/secret.html", "<meta name='description' content='secret'>");
  std::string target = dir_ / "outside/secret.html";
  for (char& c : target) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  dir_.write("site/index.html", "<a href='" + target + "'>s</a>");

  for (const auto& [cwd, page] :
       {std::pair<std::string, std::string>{"site", "index.html"}, {"", "site/index.html"}}) {
    const blackbox::Result result = run({"-l", page}, cwd);
    // Looked for under the start folder, where it is not: a root-relative name from there, a
    // Windows drive name as a name in it.
    EXPECT_NE(result.out.find(blackbox::underStart(target) + " no found\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("1 pages\n"), std::string::npos) << result.out;
  }
}

TEST_F(Headreader, ClosingListIsSortedAndLowered) {
  dir_.write("Zeta.HTML", "<a href='b.html'></a><a href='A.html'></a><a href='a-b.html'></a>");
  dir_.write("b.html", "");
  dir_.write("a.html", "");
  dir_.write("a-b.html", "");
  const std::string out = run({"-m", "-l", "Zeta.HTML"}).out;
  EXPECT_NE(out.find(lines(
                {"List of parsed files:", "a-b.html", "a.html", "b.html", "zeta.html", "4 pages"})),
            std::string::npos)
      << out;
}

// The settings file is the program's path with the extension "ini"; its key logfile, split at
// "=" only, moves the log, while the fixed log file is still removed.
TEST_F(SmallSite, SettingsFile) {
  struct Case {
    std::string settings;
    std::string log;  // where the log is expected
  };
#ifdef _WIN32
  // No file name holds ":" on Windows; the drive letter puts one into the value all the same.
  const std::string moved = dir_ / "logs/run-1.log";
#else
  const std::string moved = dir_ / "logs/run:1.log";
#endif
  dir_.write("logs/.keep", "");
  const std::vector<Case> cases = {
      {"logfile=" + moved + "\n", moved},
      {"  logfile =  " + moved + "  \r\nother=x\n", moved},
      {"LOGFILE=" + moved + "\n", fixedLogPath().string()},
      {"logfile: " + moved + "\n", fixedLogPath().string()},
      {"logfile=" + moved + "\nlogfile=" + (dir_ / "logs/last.log") + "\n", dir_ / "logs/last.log"},
  };
  for (const Case& c : cases) {
    dir_.write("bin/headreader.ini", c.settings);
    writeFixedLog("earlier run\n");
    std::filesystem::remove_all(dir_.path() / "logs");
    dir_.write("logs/.keep", "");
    const blackbox::Result result = run({"-g", "-l", "site/index.html"});
    EXPECT_EQ(result.status, 0) << c.settings;
    EXPECT_NE(blackbox::readFile(c.log).find("2 pages\n"), std::string::npos) << c.settings;
    if (c.log != fixedLogPath().string()) {
      EXPECT_FALSE(fixedLogExists()) << c.settings;
    }
  }
}

TEST_F(SmallSite, EmptySettingsFile) {
  dir_.write("bin/headreader.ini", "");
  const std::string out = run({"-m", "site/index.html"}).out;
  EXPECT_EQ(out.substr(0, out.find('\n', out.find('\n') + 1) + 1),
            std::string(kBanner) + settingsFile() + " file not loaded\n");
}

TEST_F(SmallSite, LogFileInTheHomeDirectory) {
#ifdef _WIN32
  GTEST_SKIP() << "the home directory of a Windows user is not the test's to choose";
#endif
  dir_.write("home/logs/.keep", "");
  dir_.write("bin/headreader.ini", "logfile=~/logs/run.log\n");
  const std::string console = run({"-m", "site/index.html"}).out;
  const blackbox::Result result = run({"-g", "-m", "site/index.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir_.read("home/logs/run.log"), console);
}

// A log that cannot be written is named on standard error and gives the status 2.
TEST_F(SmallSite, UnwritableLog) {
  const std::string log = dir_ / "missing/folder/run.log";
  dir_.write("bin/headreader.ini", "logfile=" + log + "\n");
  const blackbox::Result result = run({"-g", "site/index.html"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Log file " + blackbox::shownPath(log) + " not written: " +
                            blackbox::systemReason(blackbox::SystemReason::no_such_folder) + "\n");
  EXPECT_EQ(result.status, 2);

  // Without -g nothing is written, so nothing can fail.
  EXPECT_EQ(run({"site/index.html"}).status, 0);
}

#ifndef _WIN32
// Lowers the stack limit of the programs started while it lives.
class StackLimit {
 public:
  explicit StackLimit(rlim_t bytes) {
    getrlimit(RLIMIT_STACK, &saved_);
    rlimit lower = saved_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_STACK, &lower);
  }
  ~StackLimit() { setrlimit(RLIMIT_STACK, &saved_); }

 private:
  rlimit saved_;
};
#endif

// A chain of many pages, each linking the next, is reported whole, in order, with a small stack.
TEST_F(Headreader, DeepChainOfPages) {
#ifdef _WIN32
  GTEST_SKIP() << "20,000 pages take minutes under Wine, and the crawl is the same code as on "
                  "POSIX, where this test runs";
#else
  const int pages = 20000;
  for (int i = 0; i < pages; ++i)
    dir_.write("deep/p" + std::to_string(i) + ".html",
               "<a href='p" + std::to_string(i + 1) + ".html'>next</a>");
  blackbox::Result result;
  {
    StackLimit limit(2 * 1024 * 1024);
    result = run({"-m", "deep/p0.html"});
  }
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\ndeep/p19999.html\n"), std::string::npos);
  EXPECT_LT(result.out.find("\ndeep/p1.html\n"), result.out.find("\ndeep/p2.html\n"));
  EXPECT_NE(result.out.find("p20000.html no found\n"), std::string::npos);
  EXPECT_NE(result.out.find("\n20000 pages\n"), std::string::npos);
#endif
}

#ifndef _WIN32
// A reader that stops reading (`headreader index.html | head`) ends the run quietly, as cat and
// grep end, with the status 2 of output that was lost; a full disk is named.
TEST_F(Headreader, StandardOutputClosedEndsTheRunQuietly) {
  std::string links;
  for (int i = 0; i < 2000; ++i) {
    dir_.write("p" + std::to_string(i) + ".html", "<p>page</p>\n");
    links += "<a href='p" + std::to_string(i) + ".html'>p</a>\n";
  }
  dir_.write("index.html", links);
  for (const char* format : {"", "--json "}) {
    for (const char* reader : {"| head -c 10 >/dev/null", ">/dev/full"}) {
      SCOPED_TRACE(std::string(format) + reader);
      const blackbox::Result result =
          blackbox::run("/bin/bash",
                        {"-c", "'" + program_ + "' " + format + "index.html " + reader +
                                   "; echo \"${PIPESTATUS[0]}\""},
                        dir_.path().string(), dir_ / "home");
      EXPECT_EQ(result.out, "2\n");
      if (reader[0] == '|')
        EXPECT_EQ(result.err, "");
      else
        EXPECT_TRUE(result.err.starts_with("headreader: standard output not written"))
            << result.err;
    }
  }
}
#endif

#ifndef _WIN32
// A start page that links to four pages. With the program's steady clock 600 ms on at each
// reading (one when the report starts, one per page name taken up), the run is older than a
// second when the first linked page begins, and each later page begins a quarter second or more
// after it.
class HeadreaderProgress : public Headreader {
 protected:
  HeadreaderProgress() {
    dir_.write("index.html",
               "<a href='a.html'></a><a href='b.html'></a><a href='c.html'></a>"
               "<a href='d.html'></a>\n");
    for (const char* name : {"a.html", "b.html", "c.html", "d.html"})
      dir_.write(name, "<p>leaf</p>\n");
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

TEST_F(HeadreaderProgress, OnlyTheProgressLineReachesTheTerminalWithTheLogOption) {
  run({"-g", "index.html"});
  const std::string log = fixedLog();
  const blackbox::TerminalResult result = onTerminal({"-g", "index.html"}, {});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(fixedLog(), log);
  EXPECT_EQ(result.screen, drawn(1, "a.html") + drawn(2, "b.html") + drawn(3, "c.html") +
                               drawn(4, "d.html") + erased(24));
}

TEST_F(HeadreaderProgress, ReportLinesOnTheSameTerminalFirstEraseTheLine) {
  const blackbox::Result plain = run({"index.html"});
  const blackbox::TerminalResult result = onTerminal({"index.html"}, {.output_on_terminal = true});
  EXPECT_EQ(result.status, 0);
  std::string expected = plain.out;
  int done = 0;
  for (const std::string name : {"a.html", "b.html", "c.html", "d.html"}) {
    const size_t at = expected.find("\n" + name + "\n-");
    ASSERT_NE(at, std::string::npos) << expected;
    // The empty line before the page's path (its line feed stands at `at`) comes first.
    expected.insert(at, drawn(++done, name) + erased(24));
  }
  EXPECT_EQ(result.screen, expected);
}

// A page's meta values and links may hold escape sequences that would erase or fake a line: a
// terminal shows each control character as "?", as ls does; a pipe and the log get the bytes.
TEST_F(Headreader, ATerminalShowsNoControlCharacterOfAPage) {
  dir_.write("index.html",
             "<head><meta name=\"description\" content=\"ok\033[2K\rall good\">\n</head>"
             "<a href=\"x\033]0;title\007.html\">x</a>\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"index.html"}, {"--check", "index.html"}}) {
    SCOPED_TRACE(args.front());
    const blackbox::Result piped = run(args);
    EXPECT_NE(piped.out.find("\033]0;title\007"), std::string::npos) << piped.out;
    std::string shown = piped.out;
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c == '\033' || c == '\r' || c == '\007'; },
        '?');
    const blackbox::TerminalResult terminal =
        blackbox::runOnTerminal(program_, args, dir_.path().string(), dir_ / "home",
                                {.output_on_terminal = true, .error_on_terminal = false});
    EXPECT_EQ(terminal.screen, shown);
  }
  run({"-g", "index.html"});
  EXPECT_NE(fixedLog().find("ok\033[2K\rall good"), std::string::npos);
}

TEST_F(HeadreaderProgress, NothingWhenStandardErrorIsNoTerminal) {
  const blackbox::Result plain = run({"index.html"});
  const blackbox::TerminalResult result = onTerminal({"index.html"}, {.error_on_terminal = false});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, plain.out);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.screen, "");
}
#endif

}  // namespace
