// The platform layer on Windows: text mode, the file system's own letter-case rule, both
// separators, the fixed log files on c:\, options that begin with "/", and whole-file
// replacement.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "blackbox.h"
#include "files.h"
#include "platform.h"

namespace {

namespace fs = std::filesystem;
using blackbox::ScratchDir;

std::set<std::string> names_in(const fs::path& directory) {
  const std::vector<std::string> names = blackbox::entryNames(directory);
  return {names.begin(), names.end()};
}

// The exact bytes on disk.
std::string bytes(const ScratchDir& dir, const std::string& relative) {
  return blackbox::readBytes(dir.path() / relative);
}

TEST(PlatformWindows, TextModeHasCrLfOnDiskAndLfInMemory) {
  ScratchDir dir;
  const std::string d = dir.path().string();
  dir.write("crlf.html", "a\r\nb\r\nlone\rcr\r\n\x1Atail");
  const array lines = load_lines((d + "\\crlf.html").c_str());
  // A lone CR stays, and a Ctrl-Z does not end the file: a page rewritten from the lines keeps
  // its tail.
  EXPECT_EQ(lines.join("|").str(), "a\n|b\n|lone\rcr\n|\x1Atail");

  EXPECT_TRUE(lines.save((d + "\\copy.html").c_str()));
  EXPECT_EQ(bytes(dir, "copy.html"), "a\r\nb\r\nlone\rcr\r\n\x1Atail");
  // A file with LF line ends is read the same way, and written back with CR LF.
  dir.write("lf.html", "a\nb\n");
  EXPECT_TRUE(load_lines((d + "\\lf.html").c_str()).save((d + "\\lf.html").c_str()));
  EXPECT_EQ(bytes(dir, "lf.html"), "a\r\nb\r\n");
}

TEST(PlatformWindows, LetterCaseAndSeparatorsAreTheFileSystems) {
  ScratchDir dir;
  dir.write("Site\\News.HTML", "news");
  const std::string d = dir.path().string();
  EXPECT_EQ(platform::resolve(d + "/site/news.html"), d + "/site/news.html");  // used as given
  for (const std::string& path :
       {d + "\\site\\news.html", d + "/SITE/NEWS.HTML", d + "\\Site/News.HTML"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(file_exists(path.c_str()));
    EXPECT_EQ(file_kind(path.c_str()).str(), "file");
    EXPECT_EQ(load_lines(path.c_str()).join("").str(), "news");
  }
  EXPECT_EQ(file_kind((d + "/SITE").c_str()).str(), "dir");

  // A save through another case replaces the file and keeps its name.
  EXPECT_TRUE((array{"new"}).save((d + "/site/NEWS.html").c_str()));
  EXPECT_EQ(names_in(dir.path() / "Site"), (std::set<std::string>{"News.HTML"}));
  EXPECT_EQ(dir.read("Site/News.HTML"), "new");
  EXPECT_TRUE(remove_file((d + "\\SITE\\news.HTML").c_str()));
  EXPECT_FALSE(dir.exists("Site/News.HTML"));
}

TEST(PlatformWindows, ListingPatternTakesEveryFormOfTheFolderName) {
  ScratchDir dir;
  dir.write("sub/a.html", "");
  dir.write("sub/inner/b.html", "");
  const std::string sub = (dir.path() / "sub").string();
  for (const std::string& path : {sub, sub + "\\", sub + "/"}) {
    SCOPED_TRACE(path);
    const dyn listing = dir_open(path.c_str());
    ASSERT_NE(listing.as_dir_handle(), nullptr);
    std::multiset<std::string> listed;
    for (text name = dir_next(listing); !name.is_empty(); name = dir_next(listing))
      listed.insert(name.str());
    EXPECT_TRUE(dir_close(listing));
    EXPECT_EQ(listed, (std::multiset<std::string>{".", "..", "a.html", "inner"}));
  }
}

TEST(PlatformWindows, SaveReplacesTheFileWholeAndLeavesNothingBehind) {
  ScratchDir dir;
  dir.write("page.html", "old\r\n");
  const std::string path = dir / "page.html";
  EXPECT_TRUE((array{"new\n", "lines\n"}).save(path.c_str()));
  EXPECT_EQ(bytes(dir, "page.html"), "new\r\nlines\r\n");
  EXPECT_TRUE((array{"x"}).save((dir / "created.html").c_str()));
  EXPECT_EQ(dir.read("created.html"), "x");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"page.html", "created.html"}));

  // Neither a folder nor a missing folder's file is written.
  dir.write("sub/keep", "keep");
  EXPECT_FALSE((array{"x"}).save((dir / "sub").c_str()));
  EXPECT_FALSE((array{"x"}).save((dir / "missing/page.html").c_str()));
  EXPECT_EQ(names_in(dir.path() / "sub"), (std::set<std::string>{"keep"}));
}

TEST(PlatformWindows, ReadOnlyFilesAreNotReplaced) {
  ScratchDir dir;
  dir.write("page.html", "keep me");
  fs::permissions(dir.path() / "page.html", fs::perms::owner_read);  // the read-only attribute
  EXPECT_FALSE((array{"lost"}).save((dir / "page.html").c_str()));
  EXPECT_EQ(dir.read("page.html"), "keep me");
  EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"page.html"}));
}

TEST(PlatformWindows, DevicesAreNeverRead) {
  array lines{"kept"};
  for (const char* device : {"NUL", "nul", "CON", "c:\\folder\\nul"}) {
    SCOPED_TRACE(device);
    lines.load(device);
    EXPECT_EQ(lines.size(), 1);
  }
}

TEST(PlatformWindows, FixedLogFilesAreOnDriveC) {
  EXPECT_EQ(platform::fixed_log_path("headwriter"), "c:\\headwriter.log");
  EXPECT_EQ(platform::fixed_log_path("headreader"), "c:\\headreader.log");
}

TEST(PlatformWindows, ADashOrASlashStartsAnOption) {
  EXPECT_TRUE(platform::is_option("-g"));
  EXPECT_TRUE(platform::is_option("/g"));
  EXPECT_TRUE(platform::is_option("/Q"));
  EXPECT_FALSE(platform::is_option("c:\\site\\index.html"));
  EXPECT_FALSE(platform::is_option("page.html"));
  EXPECT_FALSE(platform::is_option(""));
}

}  // namespace
