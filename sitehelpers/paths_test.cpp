/*
 * Checks the path functions against tables of inputs and exact expected texts. The tests share no
 * state: each declares its own row type, runs through its rows and compares values with EXPECT, so
 * one bad row does not hide the rows after it. A trace or a streamed message names the row that
 * failed. The rows for patchName differ by platform, because drive letters and shares have a
 * meaning only on Windows.
 */
#include "sitehelpers/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Paths, ChangeExtensionReplacesTheExtensionOfTheFilePartOnly) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  };
  // In "x.d/y.e\z" both dots belong to directories, one before each kind of separator, so nothing
  // is cut and ".ini" is added. "dir/.htaccess" shows that a leading dot starts an extension too:
  // all of the file name is replaced and "dir/.ini" is left.
  const std::vector<Case> cases = {
      {"c:\\tools\\headwriter.exe", "ini", "c:\\tools\\headwriter.ini"},
      {"headwriter", "ini", "headwriter.ini"},
      {"a.b.c", "ini", "a.b.ini"},
      {"c:\\my.tools\\headwriter", "ini", "c:\\my.tools\\headwriter.ini"},
      {"/opt/my.tools/headwriter", "ini", "/opt/my.tools/headwriter.ini"},
      {"./headwriter", "ini", "./headwriter.ini"},
      {"../bin/headreader", "ini", "../bin/headreader.ini"},
      {"x.d/y.e\\z", "ini", "x.d/y.e\\z.ini"},
      {"", "ini", "ini"},
      {"", ".ini", ".ini"},
      {"page.html", ".ini", "page.ini"},
      {"page.html", "", "page"},
      {"dir/.htaccess", "ini", "dir/.ini"},
      {"name.", "ini", "name.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " + " << c.extension);
    EXPECT_EQ(changeExtension(c.path, c.extension).str(), c.expected);
  }
}

TEST(Paths, SplitExtensionAtTheLastDotOfTheFilePart) {
  struct Case {
    const char* name;
    const char* base;
    const char* extension;
  };
  // A fragment or query is not cut here: "page.html#top" gives "html#top", which is why isPageType
  // finds no page type in such a name.
  const std::vector<Case> cases = {
      {"index.html", "index", "html"},
      {"readme", "readme", ""},
      {".htaccess", "", "htaccess"},
      {"site/.htaccess", "site/", "htaccess"},
      {"", "", ""},
      {"a.b.c", "a.b", "c"},
      {"name.", "name", ""},
      {"c:\\my.tools\\headwriter", "c:\\my.tools\\headwriter", ""},
      {"my.site/readme", "my.site/readme", ""},
      {"news/a.b.html", "news/a.b", "html"},
      {"page.html#top", "page", "html#top"},
      {"page.php?id=1", "page", "php?id=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const array parts = splitExtension(c.name);
    // ASSERT leaves the test on a wrong count, before get(0) and get(1) read the parts.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.get(0).to_text().str(), c.base);
    EXPECT_EQ(parts.get(1).to_text().str(), c.extension);
  }
}

TEST(Paths, SplitPathKeepsTheSeparatorWithTheDirectory) {
  struct Case {
    const char* path;
    const char* directory;
    const char* file;
  };
  // In each row the directory and file columns joined give the path back, a rule to keep when
  // adding one. With both kinds of separator, as in "news/sub\a.html", the last one decides.
  const std::vector<Case> cases = {
      {"c:\\site\\news\\a.html", "c:\\site\\news\\", "a.html"},
      {"a.html", "", "a.html"},
      {"c:/site/", "c:/site/", ""},
      {"", "", ""},
      {"news/sub\\a.html", "news/sub\\", "a.html"},
      {"/a.html", "/", "a.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const array parts = splitPath(c.path);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.get(0).to_text().str(), c.directory);
    EXPECT_EQ(parts.get(1).to_text().str(), c.file);
  }
}

TEST(Paths, JoinPathInsertsOnlyAMissingSlash) {
  struct Case {
    const char* directory;
    const char* name;
    const char* expected;
  };
  // An empty side gives the other side unchanged, so "" with "small.en" does not become
  // "/small.en", which would lead from the root.
  const std::vector<Case> cases = {
      {"", "small.en", "small.en"},
      {"c:/tools/", "small.en", "c:/tools/small.en"},
      {"c:/tools", "small.en", "c:/tools/small.en"},
      {"c:\\tools\\", "small.en", "c:\\tools\\/small.en"},  // backslashes are not looked at
      {"dir", "/x", "dir/x"},
      {"dir/", "/x", "dir//x"},
      {"dir", "", "dir"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.directory << " + " << c.name);
    EXPECT_EQ(joinPath(c.directory, c.name).str(), c.expected);
  }
}

TEST(Paths, NormalizePathResolvesDotsAndSeparatorsLexically) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // In "../../x/../b.html" two ".." are kept because no named part stands before them, "x" is
  // pushed and taken off by the third, and "../../b.html" remains. "sub\dir\.\" ends in a
  // separator, so its result keeps a final "/" although the "." before it is dropped.
  const std::vector<Case> cases = {
      {" news\\a.html\t", "news/a.html"},
      {"news/a.html", "news/a.html"},
      {"News/A.HTML", "News/A.HTML"},  // the case is kept
      {"a/./b.html", "a/b.html"},
      {"./a.html", "a.html"},
      {"a//b.html", "a/b.html"},
      {"a\\\\b.html", "a/b.html"},
      {"news/../b.html", "b.html"},
      {"a/b/../../c.html", "c.html"},
      {"../b.html", "../b.html"},  // a ".." above the start of the name stays
      {"a/../../b.html", "../b.html"},
      {"../../x/../b.html", "../../b.html"},
      {"/site/../x.html", "/x.html"},
      {"/site/./x.html", "/site/x.html"},
      {"sub/dir/", "sub/dir/"},
      {"sub\\dir\\.\\", "sub/dir/"},
      {"", ""},
      {"  ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(normalizePath(c.name).str(), c.expected);
  }
  // Names that differ only in separators, dots or surrounding blanks meet.
  EXPECT_EQ(normalizePath("news\\sub\\..\\a.html").str(), normalizePath(" news/./a.html").str());
}

TEST(Paths, IsRemoteKnowsSchemesAndOtherSites) {
  struct Case {
    const char* value;
    bool remote;
  };
  const std::vector<Case> cases = {
      {"http://example.com/", true},
      {"ftp://files/x", true},
      {"redirect.php?to=http://x", true},
      {"https://example.com/", true},
      {"mailto:ann@example.com", true},
      {"HTTP://EXAMPLE.COM", true},
      {"tel:+441234", true},
      {"javascript:void(0)", true},
      {"data:text/html,x", true},
      {"file:///home/ann/a.html", true},
      {"svn+ssh://host/x", true},
      {"//cdn.example.org/x.js", true},
      {"c:/site/a.html", false},  // a Windows drive, not a scheme
      {"1x:a.html", false},
      {"page.html?at=10:30", false},
      {"news/a.html", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(isRemote(c.value), c.remote);
  }
}

TEST(Paths, PageTypesOfEachTool) {
  // Copies the names into plain strings, so that gtest compares content and order and can print
  // both lists.
  const auto values = [](const array& a) {
    std::vector<std::string> result;
    for (int32_t i = 0; i < a.size(); ++i) result.push_back(a.value_at(i).to_text().str());
    return result;
  };
  // The lists are pinned entry by entry, so a type added to one of them needs the same change
  // here.
  EXPECT_EQ(values(generatorPageTypes()),
            (std::vector<std::string>{"htm", "html", "php", "php3", "php4", "php5", "asp", "shtml",
                                      "dhtml", "jsp", "tal"}));
  EXPECT_EQ(values(reportPageTypes()),
            (std::vector<std::string>{"htm", "html", "php", "php3", "php4", "php5", "asp", "shtml",
                                      "dhtml", "jsp"}));
  EXPECT_EQ(
      values(updaterPageTypes()),
      (std::vector<std::string>{"htm", "html", "php", "php3", "php4", "php5", "xhtml", "dhtml"}));

  struct Case {
    const char* name;
    bool generator;
    bool report;
    bool updater;
  };
  // ".html" is a page although it has no base name, and "site.html/readme" is none, since its dot
  // stands before the separator. "page." has a dot but an empty extension, which matches nothing.
  const std::vector<Case> cases = {
      {"index.html", true, true, true},
      {"INDEX.HTM", true, true, false},  // the updater compares as written
      {"page.xhtml", false, false, true},
      {"page.tal", true, false, false},
      {"news/page.php4", true, true, true},
      {"page.ASP", true, true, false},
      {"readme", false, false, false},
      {"page.html#top", false, false, false},
      {"page.php?id=1", false, false, false},
      {"site.html/readme", false, false, false},
      {".html", true, true, true},
      {"page.", false, false, false},
      {"image.gif", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isPageType(c.name, generatorPageTypes(), true), c.generator);
    EXPECT_EQ(isPageType(c.name, reportPageTypes(), true), c.report);
    // The false belongs to the updater's list; with true the "INDEX.HTM" row would fail.
    EXPECT_EQ(isPageType(c.name, updaterPageTypes(), false), c.updater);
  }
}

TEST(Paths, ResolveLinkAndPathUnderStart) {
  struct Case {
    const char* directory;
    const char* name;
    const char* resolved;
    const char* under_start;
  };
  // Each row feeds the same inputs to two functions. resolveLink cuts "#part" and leading
  // separators, while pathUnderStart keeps both. For "/a.html" under "site/" the first gives
  // "a.html", as no root directory is passed, and the second gives "site//a.html".
  const std::vector<Case> cases = {
      {"news/", "a.html", "news/a.html", "news/a.html"},
      {"news/", "../b.html", "news/../b.html", "news/../b.html"},
      {"", "a.html", "a.html", "a.html"},
      {"", "/etc/passwd", "etc/passwd", "./etc/passwd"},  // a link never reaches the root
      {"", "\\etc\\passwd", "etc\\passwd", ".\\etc\\passwd"},
      {"site/", "/a.html", "a.html", "site//a.html"},  // root-relative: from the start folder
      {"news/", "//a.html", "a.html", "news///a.html"},
      {"news/", "a.html#part", "news/a.html", "news/a.html#part"},
      {"news/", "a.html?x=1#y", "news/a.html", "news/a.html?x=1#y"},
      {"news/", "?x=1", "", "news/?x=1"},
      {"", "", "", ""},
      {"", "/", "", "./"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.directory << " + " << c.name);
    EXPECT_EQ(resolveLink(c.directory, c.name).str(), c.resolved);
    EXPECT_EQ(pathUnderStart(c.directory, c.name).str(), c.under_start);
  }
}

// A link names its file as a browser reads it: character references read, then escapes decoded
// after the fragment and query are cut; a root-relative one leads from the site's root.
TEST(Paths, ResolveLinkDecodesEscapesAndLeadsFromTheRoot) {
  struct Case {
    const char* value;
    const char* resolved;
  };
  // In the row with "&nbsp;", "&#45" gives "-" without its ";", "&nbsp;" stays, "&#0;" becomes
  // U+FFFD (the bytes EF BF BD), and the text is cut at the last "#". The expected text with
  // "\x93" is written as two literals because a hex escape takes in every hex digit that follows,
  // so the "b" would join it.
  const std::vector<Case> cases = {
      {"my%20page.html", "news/my page.html"},
      {"caf%C3%a9.html", "news/caf\xC3\xA9.html"},
      {"100%25.html#top", "news/100%.html"},
      {"a%23b.html#c", "news/a#b.html"},
      {"50%.html", "news/50%.html"},
      {"bad%zz%4.html", "news/bad%zz%4.html"},
      {"nul%00.html", "news/nul%00.html"},
      {"%2Fetc%2Fpasswd", "news/etc/passwd"},  // never the root of the disk
      {"%2F", ""},
      {"git-web&#45;&#x2d;browse.html", "news/git-web--browse.html"},
      {"a&amp;b&lt;&gt;&quot;&apos;.html", "news/a&b<>\"'.html"},
      {"caf&#233;.html", "news/caf\xC3\xA9.html"},
      // "&#;" is no reference, so its "#" begins the fragment.
      {"x&#45y&nbsp;&#0;&#;.html", "news/x-y&nbsp;\xEF\xBF\xBD&"},
      {"top&#35;part", "news/top"},
      // As a browser reads them: 128 to 159 name the windows-1252 characters, digits run on.
      {"a&#150;b&#x00000041;.html",
       "news/a\xE2\x80\x93"
       "bA.html"},
      {"/index.html", "../../index.html"},
      {"\\a%20b.html?x", "../../a b.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The page and root directories differ, so each result shows which one was put in front:
    // "%2Fetc%2Fpasswd" still begins with "%" when that is decided and gets "news/".
    EXPECT_EQ(resolveLink("news/", c.value, "../../").str(), c.resolved);
  }
}

TEST(Paths, PatchNameIsRelativeToTheCurrentFolderWhereItCanBe) {
  // "/other/a.html" lies beside "/work", so its name climbs out with "..". On Windows a name on
  // another drive or on a share cannot be reached that way and comes back whole, with forward
  // slashes.
  const struct {
    const char* path;
    const char* current_directory;
    const char* name;
  } cases[] = {
      {"site/./sub/../a.html", "/work", "site/a.html"},
      {"caf\xC3\xA9/a.html", "/work", "caf\xC3\xA9/a.html"},  // letters beyond ASCII as they are
#ifndef _WIN32
      {"/work/site/a.html", "/work", "site/a.html"},
      {"/other/a.html", "/work", "../other/a.html"},
#else
      {"C:\\work\\site\\a.html", "C:\\work", "site/a.html"},
      {"c:\\work\\site\\a.html", "C:\\work", "site/a.html"},  // the drive's letter in lower case
      {"\\site\\a.html", "C:\\work", "../site/a.html"},       // the root of the current drive
      {"site\\a.html", "C:\\work", "site/a.html"},
      // On another drive, there is no name relative to the current folder: the whole path.
      {"D:\\site\\a.html", "C:\\work", "D:/site/a.html"},
      {"\\\\server\\share\\a.html", "C:\\work", "//server/share/a.html"},
#endif
  };
  // The message streams both inputs, since no trace is set in this loop to name the failing row.
  for (const auto& c : cases)
    EXPECT_EQ(patchName(c.path, c.current_directory).str(), c.name)
        << c.path << " " << c.current_directory;
}

}  // namespace
