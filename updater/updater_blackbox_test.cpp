// Runs the built updater on small sites in a scratch folder and checks the pages it leaves and
// every line it prints.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/blackbox.h"
#include "testsupport/letter_case.h"

namespace {

using blackbox::shownPath;

using blackbox::entryNames;
using blackbox::sortedLines;

const std::string kUsage =
    "\n"
    "Updater 1.6 - http://headwriter.example.org/\n"
    "Replaces a part of code inside a list of files,\n"
    "mainly intended to update a menu in all pages of a site.\n"
    "Usage:\n"
    "   updater sourcefile\n"
    "   updater sourcefile #n\n"
    "or updater sourcefile targetdir  (all htm/html/php files in dir updated)\n"
    "or updater sourcefile @targetlist\n"
    "--check or --diff: list or show what would change, change nothing\n"
    "\n"
    "The code to replace is recognized according to tagstart and tagend.\n"
    "A letter may be given as parameter (following #) to select a tagstart.\n"
    "You have to put the tags into the model and each target document.\n"
    "Alternate tags may be specified into updater.ini.\n";

// The tag lines belong to the block. It has six lines and kOldBlock three, so an update also has
// to change the number of lines in a page.
const std::string kNewBlock =
    "<!--#START#-->\n"
    "<ul class=\"menu\">\n"
    "<li><a href=\"index.html\">Home</a></li>\n"
    "<li><a href=\"walks.html\">Walks</a></li>\n"
    "</ul>\n"
    "<!--#END#-->\n";
const std::string kOldBlock =
    "<!--#START#-->\n"
    "<ul><li>old menu</li></ul>\n"
    "<!--#END#-->\n";

// A page with `block` between its title and its text.
std::string page(const std::string& title, const std::string& block) {
  return "<html>\n<body>\n<h1>" + title + "</h1>\n" + block + "<p>" + title +
         "</p>\n</body>\n</html>\n";
}

// GoogleTest builds a new fixture for each test, so every test starts with a site folder that
// holds only the model menu.html.
class UpdaterRun : public testing::Test {
 protected:
  UpdaterRun() { dir_.write("site/menu.html", page("Menu", kNewBlock)); }

  // The program starts inside `cwd`, so the relative names in the arguments and in target lists
  // are looked up from there, and the printed lines show them in that short form.
  blackbox::Result run(const std::vector<std::string>& args, const std::string& cwd = "site") {
    return blackbox::run(program_, args, dir_ / cwd);
  }

  // Must stay declared before program_, whose initializer calls install() on it; members are
  // initialized in the order of their declaration.
  blackbox::ScratchDir dir_;
  std::string program_ = dir_.install("updater", "bin");
};

TEST_F(UpdaterRun, UsageForWrongArgumentsAndWhenThereIsNoTarget) {
  dir_.write("empty/readme.txt", "no page here\n");
  dir_.write("site/list.txt", "");
  dir_.write("site/blank.txt", "\n  \n");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"menu.html", "#b", "sub", "more"},
      {"menu.html", "sub", "@list.txt"},
      {"menu.html", "../empty"},
      {"menu.html", "@list.txt"},
      {"missing.html", "../empty"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.empty() ? std::string("no argument") : args.back());
    const blackbox::Result result = run(args);
    EXPECT_EQ(result.out, kUsage);
    EXPECT_EQ(result.status, 0);
  }
  EXPECT_EQ(dir_.read("site/menu.html"), page("Menu", kNewBlock));
  // Blank lines of a list are targets, skipped one by one.
  EXPECT_EQ(run({"menu.html", "@blank.txt"}).out, "0 files updated\n");
}

// A target folder or list that is not there is named, before the source is looked at, and the run
// fails: it did nothing of what it was asked.
TEST_F(UpdaterRun, AMissingTargetFolderOrListIsNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"menu.html", "missing"}, "target folder missing not found\n"},
      {{"menu.html", "#b", "menu.html"}, "target folder menu.html not found\n"},
      {{"menu.html", "@missing.txt"}, "target list missing.txt not found\n"},
      {{"missing.html", "missing"}, "target folder missing not found\n"},
      {{"menu.html", "gone/missing"},
       "target folder " + blackbox::shownPath("gone/missing") + " not found\n"},
      {{"menu.html", "@gone/missing.txt"},
       "target list " + blackbox::shownPath("gone/missing.txt") + " not found\n"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args.back());
    const blackbox::Result result = run(args);
    EXPECT_EQ(result.out, message);
    EXPECT_EQ(result.status, 2);
    // Checking, it is a message too.
    std::vector<std::string> checking = args;
    checking.push_back("--check");
    const blackbox::Result checked = run(checking);
    EXPECT_EQ(checked.out, "");
    EXPECT_EQ(checked.err, message);
    EXPECT_EQ(checked.status, 2);
  }
}

// An argument beginning with "-" is no option of updater: nothing is read or written, so no page
// of a folder named so, nor the pages beside such a source, are replaced.
TEST_F(UpdaterRun, ArgumentBeginningWithADashGivesTheUsageText) {
  dir_.write("site/a.html", page("A", kOldBlock));
  dir_.write("site/-sub/b.html", page("B", kOldBlock));
  dir_.write("site/-menu.html", page("Menu", kNewBlock));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-"}, "unknown option -"},
      {{"-h"}, "unknown option -h"},
      {{"--HELP"}, "unknown option --HELP; did you mean --help?"},
      {{"menu.html", "--chek"}, "unknown option --chek; did you mean --check?"},
      {{"-menu.html"}, "unknown option -menu.html"},
      {{"menu.html", "-sub"}, "unknown option -sub"},
      {{"menu.html", "#b", "-sub"}, "unknown option -sub"},
      {{"menu.html", "-sub", "more"}, "unknown option -sub"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args.back());
    const blackbox::Result result = run(args);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "updater: " + message + "\n" + kUsage);
    EXPECT_EQ(result.status, 1);
  }
  EXPECT_EQ(dir_.read("site/a.html"), page("A", kOldBlock));
  EXPECT_EQ(dir_.read("site/-sub/b.html"), page("B", kOldBlock));
  // Written so that it does not begin with "-", such a folder is a target folder like any other.
  EXPECT_EQ(run({"menu.html", "./-sub"}).out,
            shownPath("./-sub/b.html") + " updated\n1 files updated\n");
}

TEST_F(UpdaterRun, UpdatesThePagesOfTheCurrentDirectory) {
  const std::string crlf_old = "<html>\r\n<!--#START#-->\r\nold\r\n<!--#END#-->\r\n<p>x</p>\r\n";
  dir_.write("site/a.html", page("A", kOldBlock));
  dir_.write("site/b.php5", crlf_old);
  dir_.write("site/INDEX.HTML", page("Index", kOldBlock));
  dir_.write("site/notes.txt", page("Notes", kOldBlock));
  dir_.write("site/sub/c.html", page("C", kOldBlock));

  const blackbox::Result result = run({"menu.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(sortedLines(result.out),
            (std::vector<std::string>{"2 files updated", "a.html updated", "b.php5 updated"}));
  EXPECT_EQ(result.out.substr(result.out.size() - 16), "2 files updated\n");

  EXPECT_EQ(dir_.read("site/a.html"), page("A", kNewBlock));
  // The model's lines come with their own line ends; the target's other lines keep theirs.
  EXPECT_EQ(blackbox::readBytes(dir_.path() / "site/b.php5"),
            "<html>\r\n" + kNewBlock + "<p>x</p>\r\n");
  EXPECT_EQ(dir_.read("site/INDEX.HTML"), page("Index", kOldBlock));
  EXPECT_EQ(dir_.read("site/notes.txt"), page("Notes", kOldBlock));
  EXPECT_EQ(dir_.read("site/sub/c.html"), page("C", kOldBlock));
  EXPECT_EQ(dir_.read("site/menu.html"), page("Menu", kNewBlock));
  EXPECT_EQ(entryNames(dir_.path() / "site"),
            (std::vector<std::string>{"INDEX.HTML", "a.html", "b.php5", "menu.html", "notes.txt",
                                      "sub"}));

  // A second run leaves the pages as the first one did.
  run({"menu.html"});
  EXPECT_EQ(dir_.read("site/a.html"), page("A", kNewBlock));
  EXPECT_EQ(blackbox::readBytes(dir_.path() / "site/b.php5"),
            "<html>\r\n" + kNewBlock + "<p>x</p>\r\n");
}

TEST_F(UpdaterRun, ReportsEveryTargetOfAListInItsOrder) {
  dir_.write("site/good.html", page("Good", kOldBlock));
  dir_.write("site/empty.html", "");
  dir_.write("site/notags.html", page("No tags", "<p>no block</p>\n"));
  const std::string reversed = page("Reversed", "<!--#END#-->\n<p>keep</p>\n<!--#START#-->\n");
  dir_.write("site/reversed.html", reversed);
  dir_.write("site/sub/deep.htm", page("Deep", kOldBlock));
  dir_.write("site/pages.txt",
             "  good.html  \r\n\nmissing.html\nempty.html\nnotags.html\nreversed.html\n"
             "sub/deep.htm\n" +
                 (dir_ / "site/good.html") + "\n");

  const blackbox::Result result = run({"menu.html", "@pages.txt"});
  EXPECT_EQ(result.out,
            "good.html updated\n"
            "missing.html no found\n"
            "empty.html target empty\n"
            "nothing to replace in notags.html, skipped\n"
            "nothing to replace in reversed.html, skipped\n" +
                shownPath("sub/deep.htm") + " updated\n" + shownPath(dir_ / "site/good.html") +
                " updated\n"
                "3 files updated\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir_.read("site/good.html"), page("Good", kNewBlock));
  EXPECT_EQ(dir_.read("site/sub/deep.htm"), page("Deep", kNewBlock));
  EXPECT_EQ(dir_.read("site/empty.html"), "");
  EXPECT_EQ(dir_.read("site/notags.html"), page("No tags", "<p>no block</p>\n"));
  EXPECT_EQ(dir_.read("site/reversed.html"), reversed);
}

// --check names the targets that a run would change and --diff shows how; neither writes.
TEST_F(UpdaterRun, CheckAndDiffTellWhatARunWouldChange) {
  dir_.write("site/a.html", page("A", kOldBlock));
  dir_.write("site/b.html", page("B", kNewBlock));
  dir_.write("site/c.html", "<p>no block</p>\r\n");
  const blackbox::Result check = run({"--check", "menu.html", "."});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "a.html\n");
  EXPECT_EQ(check.err, "nothing to replace in c.html, skipped\n");
  EXPECT_EQ(dir_.read("site/a.html"), page("A", kOldBlock));

  dir_.write("site/list.txt", "a.html\nb.html\n");
  const blackbox::Result listed = run({"menu.html", "@list.txt", "--diff"});
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(listed.out.rfind("--- a/a.html\n+++ b/a.html\n@@ -2,7 +2,10 @@\n", 0), 0u)
      << listed.out;
  EXPECT_EQ(listed.out.find("b.html"), std::string::npos);
  EXPECT_EQ(dir_.read("site/a.html"), page("A", kOldBlock));
  // The diff applied gives what a run writes (patch is a program of the POSIX host).
  bool patched = false;
#ifndef _WIN32
  if (std::filesystem::exists("/usr/bin/patch")) {
    dir_.write("d.patch", listed.out);
    EXPECT_EQ(blackbox::run("/usr/bin/patch", {"-p1", "-s", "-i", dir_ / "d.patch"}, dir_ / "site")
                  .status,
              0);
    EXPECT_EQ(dir_.read("site/a.html"), page("A", kNewBlock));
    patched = true;
  }
#endif
  if (!patched) run({"menu.html", "@list.txt"});
  // Nothing left to change; a source without its block is a failure to tell.
  EXPECT_EQ(run({"--check", "menu.html", "@list.txt"}).status, 0);
  EXPECT_EQ(run({"--check", "c.html", "@list.txt"}).status, 2);
  EXPECT_EQ(run({"--checks", "menu.html", "@list.txt"}).status, 1);  // refused: usage
}

#ifndef _WIN32
// Names that hold a tab, a blank, a line break or a quote: --check names each once, quoted as git
// quotes names, and --diff patches exactly those files with patch -p1 and with git apply (the
// tab once made both of them patch about.html).
TEST_F(UpdaterRun, CheckAndDiffNameOddFilesSoThatPatchesFindThem) {
  const std::vector<std::string> names = {"about.html\tx.html", "my page.html", "two\nlines.html",
                                          "say \"hi\".html"};
  for (const char* tool : {"patch", "git"}) {
    for (const std::string& name : names) dir_.write(tool + ("/" + name), page("Odd", kOldBlock));
    dir_.write(tool + std::string("/about.html"), "<p>no block</p>\n");
  }
  const blackbox::Result check = run({"--check", "../site/menu.html", "."}, "patch");
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(sortedLines(check.out),
            sortedLines("\"about.html\\tx.html\"\nmy page.html\n\"two\\nlines.html\"\n"
                        "\"say \\\"hi\\\".html\"\n"));
  dir_.write("d.patch", run({"--diff", "../site/menu.html", "."}, "patch").out);
  const std::vector<std::pair<std::string, std::vector<std::string>>> appliers = {
      {"/usr/bin/patch", {"-p1", "-s", "-i", dir_ / "d.patch"}},
      {"/usr/bin/git", {"apply", dir_ / "d.patch"}}};
  for (size_t i = 0; i < appliers.size(); ++i) {
    const auto& [program, args] = appliers[i];
    const std::string folder = i == 0 ? "patch" : "git";
    if (!std::filesystem::exists(program)) continue;
    const blackbox::Result applied = blackbox::run(program, args, dir_ / folder);
    EXPECT_EQ(applied.status, 0) << program << applied.out << applied.err;
    for (const std::string& name : names)
      EXPECT_EQ(dir_.read(folder + "/" + name), page("Odd", kNewBlock)) << program << " " << name;
    EXPECT_EQ(dir_.read(folder + "/about.html"), "<p>no block</p>\n") << program;
  }
}

// updater and headwriter at once over the same pages: each page gets both changes, the new block
// and the meta tags, whichever tool comes first (each holds a page's lock from reading it to
// replacing it).
TEST_F(UpdaterRun, TwoToolsAtOnceGiveBothTheirChanges) {
  const std::string headwriter = dir_.install("headwriter", "bin", {"small.en"});
  const int pages = 150;
  std::string links;
  for (int i = 0; i < pages; ++i) links += "<a href='p" + std::to_string(i) + ".html'>p</a>\n";
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < pages; ++i)
      dir_.write(
          "site/p" + std::to_string(i) + ".html",
          "<html>\n<head>\n</head>\n<body>\n" + kOldBlock + "<p>Walks</p>\n</body>\n</html>\n");
    dir_.write("site/index.html",
               "<html>\n<head>\n</head>\n<body>\n" + links + "</body>\n</html>\n");
    const blackbox::Result both =
        blackbox::run("/bin/sh",
                      {"-c", "'" + program_ + "' menu.html . >/dev/null & '" + headwriter +
                                 "' -q -r1 index.html >/dev/null & wait"},
                      dir_ / "site");
    EXPECT_EQ(both.status, 0);
    int lost = 0;
    for (int i = 0; i < pages; ++i) {
      const std::string bytes = dir_.read("site/p" + std::to_string(i) + ".html");
      lost += bytes.find(kNewBlock) == std::string::npos ||
              bytes.find("<meta name=\"author\"") == std::string::npos;
    }
    EXPECT_EQ(lost, 0);
  }
}
#endif

#ifndef _WIN32
// Two updaters at once in a folder that refuses new files, so that targets are written in place:
// no target ends as a mix of the two (the short block followed by what is left of the long one).
TEST_F(UpdaterRun, TwoUpdatersAtOnceInPlaceMixNoTarget) {
  if (::geteuid() == 0) GTEST_SKIP() << "root creates files whatever the folder's permissions";
  std::string long_block = "<!--#START#-->\n";
  for (int i = 0; i < 300; ++i) long_block += "<li>menu line " + std::to_string(i) + "</li>\n";
  long_block += "<!--#END#-->\n";
  dir_.write("long.html", page("Long", long_block));
  dir_.write("short.html", page("Short", kNewBlock));
  const int pages = 100;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::permissions(dir_.path() / "site", std::filesystem::perms::owner_all);
    for (int i = 0; i < pages; ++i)
      dir_.write("site/p" + std::to_string(i) + ".html", page("P", kOldBlock));
    std::filesystem::permissions(dir_.path() / "site", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
    const blackbox::Result both =
        blackbox::run("/bin/sh",
                      {"-c", "for k in 1 2 3; do '" + program_ +
                                 "' ../long.html . >/dev/null; done & for k in 1 2 3; do '" +
                                 program_ + "' ../short.html . >/dev/null; done; wait"},
                      dir_ / "site");
    EXPECT_EQ(both.status, 0);
    int mixed = 0;
    for (int i = 0; i < pages; ++i) {
      const std::string bytes = dir_.read("site/p" + std::to_string(i) + ".html");
      mixed += bytes != page("P", long_block) && bytes != page("P", kNewBlock);
    }
    EXPECT_EQ(mixed, 0);
  }
  std::filesystem::permissions(dir_.path() / "site", std::filesystem::perms::owner_all);
}
#endif

// A sub-folder named like a page is reported, and fails the run only when it was named.
TEST_F(UpdaterRun, AFolderNamedLikeAPageFailsTheRunOnlyWhenNamed) {
  dir_.write("site/a.html", page("A", kOldBlock));
  std::filesystem::create_directories(dir_.path() / "site/old.html");
  dir_.write("site/list.txt", "old.html\n");
  const blackbox::Result scanned = run({"menu.html", "."});
  EXPECT_NE(scanned.out.find("old.html target empty\n"), std::string::npos) << scanned.out;
  EXPECT_EQ(scanned.status, 0);
  const blackbox::Result named = run({"menu.html", "@list.txt"});
  EXPECT_EQ(named.out, "old.html target empty\n0 files updated\n");
  EXPECT_EQ(named.status, 2);
}

// A source that gives no block fails the run: it did nothing of what it was asked.
TEST_F(UpdaterRun, RefusesAnUnusableSourceAndTouchesNoTarget) {
  dir_.write("site/a.html", page("A", kOldBlock));
  dir_.write("site/list.txt", "a.html\n");
  dir_.write("site/empty.html", "");
  dir_.write("site/plain.html", page("Plain", "<p>no tags</p>\n"));
  dir_.write("site/upside.html", page("Upside", "<!--#END#-->\n<!--#START#-->\n"));
  const std::string required =
      "these tags are required both in source and targets:\n"
      "<!--#START#--> (start of code to copy)\n"
      "<!--#END#--> (end of code to copy)\n";
  const struct {
    const char* source;
    std::string out;
  } cases[] = {
      {"missing.html", "missing.html not found\n"},
      {"empty.html", "empty.html source empty\n"},
      {"plain.html", "Nothing to update in plain.html\n" + required},
      {"upside.html", "Nothing to update in upside.html\n" + required},
  };
  for (const auto& c : cases) {
    const blackbox::Result result = run({c.source, "@list.txt"});
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(dir_.read("site/a.html"), page("A", kOldBlock)) << c.source;
  }
}

TEST_F(UpdaterRun, SelectionLetterPicksTheBlock) {
  const std::string menu_b = "<!--#STARTb-->\n<p>menu b</p>\n<!--#END#-->\n";
  dir_.write("site/menu-b.html", page("Menu b", menu_b));
  const std::string two_blocks =
      page("Two", kOldBlock + "<hr>\n" + "<!--#STARTb-->\nold b\n<!--#END#-->\n");
  dir_.write("site/sub/two.html", two_blocks);
  dir_.write("site/sub/one.html", page("One", "<!--#STARTb-->\nold b\n<!--#END#-->\n"));
  dir_.write("site/list.txt", "sub/one.html\n");

  // The letter b finds the b block of one.html; in two.html the first end tag stands above it.
  const blackbox::Result listed = run({"menu-b.html", "#b", "@list.txt"});
  EXPECT_EQ(listed.out, shownPath("sub/one.html") + " updated\n1 files updated\n");
  EXPECT_EQ(dir_.read("site/sub/one.html"), page("One", menu_b));

  const blackbox::Result in_sub = run({"menu-b.html", "#bc", "sub"});
  EXPECT_EQ(
      sortedLines(in_sub.out),
      (std::vector<std::string>{"1 files updated",
                                "nothing to replace in " + shownPath("sub/two.html") + ", skipped",
                                shownPath("sub/one.html") + " updated"}));
  EXPECT_EQ(dir_.read("site/sub/two.html"), two_blocks);

  // The default letter updates the first block and leaves the b block alone.
  const blackbox::Result plain = run({"menu.html", "sub/"});
  EXPECT_EQ(
      sortedLines(plain.out),
      (std::vector<std::string>{"1 files updated",
                                "nothing to replace in " + shownPath("sub/one.html") + ", skipped",
                                shownPath("sub/two.html") + " updated"}));
  EXPECT_EQ(dir_.read("site/sub/two.html"),
            page("Two", kNewBlock + "<hr>\n" + "<!--#STARTb-->\nold b\n<!--#END#-->\n"));
}

// The settings replace both tags, and the letter is put into the new start tag in the same way: m
// gives <!--#BEGINm-->.
TEST_F(UpdaterRun, SettingsFileGivesOtherTags) {
  // Covers a comment line and a value with and without blanks around the equals sign.
  dir_.write("site/updater.ini", "# menu tags\nstart = <!--#BEGIN#-->\nend=<!--#FINISH#-->\n");
  dir_.write("site/model.html", page("Model", "<!--#BEGINm-->\nnew\n<!--#FINISH#-->\n"));
  dir_.write("site/a.html", page("A", "<!--#BEGINm-->\nold\nolder\n<!--#FINISH#-->\n"));
  dir_.write("site/list.txt", "a.html\n");
  const blackbox::Result result = run({"model.html", "#m", "@list.txt"});
  EXPECT_EQ(result.out, "a.html updated\n1 files updated\n");
  EXPECT_EQ(dir_.read("site/a.html"), page("A", "<!--#BEGINm-->\nnew\n<!--#FINISH#-->\n"));

  // An empty settings file brings back the built-in tags with a notice. The model has only the
  // BEGIN tags, so the run then finds no block, and the message names the tags really in use,
  // letter included.
  dir_.write("site/updater.ini", "");
  const blackbox::Result unloaded = run({"model.html", "#m", "@list.txt"});
  EXPECT_EQ(unloaded.out,
            "updater.ini file not loaded\n"
            "Nothing to update in model.html\n"
            "these tags are required both in source and targets:\n"
            "<!--#STARTm--> (start of code to copy)\n"
            "<!--#END#--> (end of code to copy)\n");
}

TEST_F(UpdaterRun, SourceEndingWithoutLineEndGluesNothing) {
  dir_.write("site/last.html", "<p>model</p>\n<!--#START#-->\nnew\n<!--#END#-->");
  dir_.write("site/a.html", "top\n<!--#START#-->\nold\n<!--#END#-->\nnext\n");
  dir_.write("site/list.txt", "a.html\n");
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(run({"last.html", "@list.txt"}).out, "a.html updated\n1 files updated\n");
    EXPECT_EQ(dir_.read("site/a.html"), "top\n<!--#START#-->\nnew\n<!--#END#-->\nnext\n");
  }
}

#ifndef _WIN32
// Letter case and permission bits are matters of POSIX systems.
TEST_F(UpdaterRun, TargetsAreOpenedUnderTheirNamesAsWritten) {
  const std::vector<blackbox::LetterCaseName>& cases = blackbox::letterCaseNames();
  for (size_t i = 0; i < cases.size(); ++i) {
    const blackbox::LetterCaseName& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::string folder = "site/case" + std::to_string(i) + "/";
    dir_.write(folder + c.opened, page("Opened", kOldBlock));
    if (!c.other.empty()) dir_.write(folder + c.other, page("Other", kOldBlock));
    dir_.write("site/list.txt", "case" + std::to_string(i) + "/" + c.written + "\n");
    const blackbox::Result result = run({"menu.html", "@list.txt"});
    EXPECT_EQ(result.out,
              "case" + std::to_string(i) + "/" + c.written + " updated\n1 files updated\n");
    EXPECT_EQ(dir_.read(folder + c.opened), page("Opened", kNewBlock));
    if (!c.other.empty()) {
      EXPECT_EQ(dir_.read(folder + c.other), page("Other", kOldBlock));
    }
    // Found without regard to case, a target is rewritten under the name it has.
    if (c.other.empty()) {
      EXPECT_FALSE(dir_.exists(folder + c.written));
    }
  }
}

TEST_F(UpdaterRun, ReadOnlyTargetIsNotWrittenEvenByRoot) {
  dir_.write("site/a.html", page("A", kOldBlock));
  dir_.write("site/b.html", page("B", kOldBlock));
  ASSERT_EQ(::chmod((dir_ / "site/a.html").c_str(), 0444), 0);
  dir_.write("site/list.txt", "a.html\nb.html\n");
  const blackbox::Result listed = run({"menu.html", "@list.txt"});
  EXPECT_EQ(listed.out, "a.html not written: Permission denied\nb.html updated\n1 files updated\n");
  EXPECT_EQ(listed.status, 2);
  EXPECT_EQ(dir_.read("site/a.html"), page("A", kOldBlock));
}

// Windows has no limit on the size of the files a process writes.

// Runs the updater with the size of the files it may write limited to `limit` bytes, so that a
// larger file cannot be written, as on a full disk (this holds for every user, root included).
blackbox::Result runWithFileSizeLimit(const std::string& program,
                                      const std::vector<std::string>& args, const std::string& cwd,
                                      rlim_t limit) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards without privileges.
  rlimit lowered = saved;
  lowered.rlim_cur = limit;
  // Going over the limit raises SIGXFSZ, which by default ends the process. An ignored signal
  // stays ignored in a program that is started, so the updater sees a failed write instead of
  // being killed. The limit is inherited in the same way.
  auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &lowered);
  blackbox::Result result = blackbox::run(program, args, cwd);
  // The limit goes back up before the handler is restored, so the test process is never under the
  // low limit with the signal active.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);
  return result;
}

TEST_F(UpdaterRun, TargetThatCannotBeWrittenIsReportedAndNotCounted) {
  const std::string big = page("Big", kOldBlock) + std::string(8000, 'x') + "\n";
  dir_.write("site/big.html", big);
  dir_.write("site/small.html", page("Small", kOldBlock));
  dir_.write("site/list.txt", "big.html\nsmall.html\n");
  const blackbox::Result result =
      runWithFileSizeLimit(program_, {"menu.html", "@list.txt"}, dir_ / "site", 4096);
  EXPECT_EQ(result.out,
            "big.html not written: File too large\nsmall.html updated\n1 files updated\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(dir_.read("site/big.html"), big);
  EXPECT_EQ(dir_.read("site/small.html"), page("Small", kNewBlock));
  EXPECT_EQ(entryNames(dir_.path() / "site"),
            (std::vector<std::string>{"big.html", "list.txt", "menu.html", "small.html"}));
}
#endif

TEST_F(UpdaterRun, TargetThatLoadingWouldCutIsLeftAsItWas) {
  // A loaded line ends at a NUL byte: writing such a page back would lose what follows it.
  const std::string binary = page("Nul", kOldBlock) + std::string("a\0b\n", 4);
  dir_.write("site/zero.html", binary);
  dir_.write("site/list.txt", "zero.html\n");
  const blackbox::Result result = run({"menu.html", "@list.txt"});
  EXPECT_EQ(result.out, "zero.html not rewritten, it holds a NUL byte\n0 files updated\n");
  // Leaving the page alone counts as a failure to write, so the status is 2 and not 0 as for a
  // page without tags.
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(dir_.read("site/zero.html"), binary);
}

}  // namespace
