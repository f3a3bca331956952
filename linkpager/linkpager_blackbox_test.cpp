// Runs the built linkpager on small folders in a scratch folder and checks the link lines it
// writes and the lines it prints. The order of the pages is the directory listing's, so most
// checks compare sorted lines.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

using blackbox::shownPath;

using blackbox::sortedLines;

const std::string kUsage =
    "\n"
    "Linkpager - http://headwriter.example.org/\n"
    "Building a page of links, from html pages in a directory,\n"
    "that you can edit to control which pages to reference.\n"
    "usage:    linkpager directory listname\n"
    "example:  linkpager c:\\site sitelist.htm\n";

// The pages of the fixture site. "INDEX.HTML" beside "index.html" is a page of its own on POSIX; a
// Windows file system takes both names for one file.
const std::vector<std::string>& pageNames() {
  static const std::vector<std::string> names = {
      ".html",      "a.htm",   "b.php",   "c.php3", "d.php4",     "e.php5",
      "f.asp",      "g.shtml", "h.dhtml", "i.jsp",  "index.html",
#ifndef _WIN32
      "INDEX.HTML",
#endif
  };
  return names;
}

// The closing line for the fixture's pages and `more` pages besides.
std::string found(size_t more = 0) {
  return std::to_string(pageNames().size() + more) + " files found";
}

// The link line of a page: its path with "/" between all its parts, as links have it.
std::string link(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return "<a href=\"" + path + "\">";
}

class LinkpagerRun : public testing::Test {
 protected:
  LinkpagerRun() {
    for (const std::string& name : pageNames()) dir_.write("site/" + name, "<p>page</p>\n");
    for (const char* name :
         {"page.html.bak", "j.xhtml", "style.css", "readme", "old.htm/x.html", "sub/deep.html"})
      dir_.write(std::string("site/") + name, "<p>page</p>\n");
  }

  blackbox::Result run(const std::vector<std::string>& args, const std::string& cwd = "work") {
    std::filesystem::create_directories(dir_.path() / cwd);
    return blackbox::run(program_, args, dir_ / cwd);
  }

  // The pages of the fixture site, each joined to `directory`.
  static std::vector<std::string> pages(const std::string& directory) {
    std::vector<std::string> paths;
    for (const std::string& name : pageNames()) paths.push_back(directory + name);
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  blackbox::ScratchDir dir_;
  std::string program_ = dir_.install("linkpager", "bin");
};

TEST_F(LinkpagerRun, UsageForWrongArguments) {
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"a", "b", "c"}}) {
    const blackbox::Result result = run(args);
    EXPECT_EQ(result.out, kUsage);
    EXPECT_EQ(result.status, 0);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path() / "work"));
}

// An argument beginning with "-" is no option of linkpager: it never becomes a list file, and no
// other argument is acted on either.
TEST_F(LinkpagerRun, ArgumentBeginningWithADashGivesTheUsageText) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-"}, "unknown option -"},
      {{"-h"}, "unknown option -h"},
      {{"--HELP"}, "unknown option --HELP; did you mean --help?"},
      {{"-version"}, "unknown option -version; did you mean --version?"},
      {{"../site", "-links.txt"}, "unknown option -links.txt"},
      {{"-site", "links.txt"}, "unknown option -site"},
      {{"a", "b", "-c"}, "unknown option -c"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args.back());
    const blackbox::Result result = run(args);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "linkpager: " + message + "\n" + kUsage);
    EXPECT_EQ(result.status, 1);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path() / "work"));
  // Written so that it does not begin with "-", such a name is a list name like any other.
  EXPECT_EQ(run({"../site", "./-links.txt"}).status, 0);
  EXPECT_EQ(blackbox::entryNames(dir_.path() / "work"), std::vector<std::string>{"-links.txt"});
}

TEST_F(LinkpagerRun, ListsThePagesOfADirectory) {
  for (const std::string directory : {"../site", "../site/"}) {
    SCOPED_TRACE(directory);
    const blackbox::Result result = run({directory, "links.txt"});
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> expected_pages = pages("../site/");
    std::vector<std::string> expected_out;
    for (const std::string& page : expected_pages) expected_out.push_back(shownPath(page));
    expected_out.push_back(found());
    std::sort(expected_out.begin(), expected_out.end());
    EXPECT_EQ(sortedLines(result.out), expected_out);
    EXPECT_EQ(result.out.substr(result.out.size() - 15), found() + "\n");

    const std::string list = dir_.read("work/links.txt");
    std::vector<std::string> expected_links;
    for (const std::string& page : expected_pages) expected_links.push_back(link(page));
    std::sort(expected_links.begin(), expected_links.end());
    EXPECT_EQ(sortedLines(list), expected_links);
    EXPECT_EQ(list.back(), '\n');
    // The list holds the pages in the order in which they were printed.
    std::string printed_links;
    std::istringstream printed(result.out);
    for (std::string line; std::getline(printed, line) && line != found();)
      printed_links += link(line) + "\n";
    EXPECT_EQ(list, printed_links);
  }
}

TEST_F(LinkpagerRun, CurrentDirectoryWithOneArgument) {
  const std::string site = std::filesystem::canonical(dir_.path() / "site").string();
  dir_.write("site/links.html", "old list\n");
  const blackbox::Result result = run({"links.html"}, "site");
  // The earlier list has a page extension, so it is listed like any page.
  std::vector<std::string> expected = pages(site + "/");
  expected.push_back(site + "/links.html");
  std::vector<std::string> expected_links;
  for (const std::string& page : expected) expected_links.push_back(link(page));
  std::sort(expected_links.begin(), expected_links.end());
  EXPECT_EQ(sortedLines(dir_.read("site/links.html")), expected_links);
  EXPECT_EQ(result.out.substr(result.out.size() - 15), found(1) + "\n");
  EXPECT_EQ(result.status, 0);
}

TEST_F(LinkpagerRun, MissingOrEmptyDirectory) {
  std::filesystem::create_directories(dir_.path() / "empty");
  const blackbox::Result empty = run({"../empty", "links.txt"});
  EXPECT_EQ(empty.out, "0 files found\n");
  EXPECT_EQ(dir_.read("work/links.txt"), "");
  EXPECT_TRUE(dir_.exists("work/links.txt"));

  // A folder that cannot be listed leaves the list file as it was.
  dir_.write("work/kept.txt", "<a href=\"old.html\">\n");
  for (const std::string directory : {"../missing", "../site/index.html"}) {
    const blackbox::Result result = run({directory, "kept.txt"});
    EXPECT_EQ(result.out, shownPath(directory) + " cannot be listed\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(dir_.read("work/kept.txt"), "<a href=\"old.html\">\n");
    EXPECT_FALSE(dir_.exists("work/none.txt"));
  }
}

#ifndef _WIN32
TEST_F(LinkpagerRun, AFolderThatCannotBeReadLeavesTheListAsItWas) {
  if (::geteuid() == 0) GTEST_SKIP() << "root lists a folder whatever its permissions";
  dir_.write("locked/a.html", "x");
  dir_.write("work/kept.txt", "old\n");
  std::filesystem::permissions(dir_.path() / "locked", std::filesystem::perms::owner_exec);
  const blackbox::Result result = run({"../locked", "kept.txt"});
  std::filesystem::permissions(dir_.path() / "locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(result.out, "../locked cannot be listed\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(dir_.read("work/kept.txt"), "old\n");
}
#endif

TEST_F(LinkpagerRun, ListFileThatCannotBeWritten) {
  std::filesystem::create_directories(dir_.path() / "work/folder.txt");
  const std::pair<std::string, std::string> lists[] = {
      {"nowhere/links.txt", blackbox::systemReason(blackbox::SystemReason::no_such_folder)},
      {"folder.txt", "Is a directory"}};
  for (const auto& [list, why] : lists) {
    const blackbox::Result result = run({"../site", list});
    EXPECT_EQ(sortedLines(result.out).size(), pageNames().size() + 2);
    const std::string tail = shownPath(list) + " not written: " + why + "\n" + found() + "\n";
    EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
    EXPECT_EQ(result.status, 2);
  }
  EXPECT_FALSE(dir_.exists("work/nowhere"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "work/folder.txt"));
}

#ifndef _WIN32
// Windows ignores letter case in file names.
TEST_F(LinkpagerRun, ListIsWrittenUnderItsNameAsGiven) {
  dir_.write("work/notes.txt", "my notes\n");
  EXPECT_EQ(run({"../site", "NOTES.TXT"}).status, 0);
  EXPECT_EQ(dir_.read("work/notes.txt"), "my notes\n");
  EXPECT_EQ(sortedLines(dir_.read("work/NOTES.TXT")).size(), pageNames().size());
}
#endif

}  // namespace
