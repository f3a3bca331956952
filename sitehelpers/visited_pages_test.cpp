#include "sitehelpers/visited_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/blackbox.h"

namespace {

TEST(VisitedPages, APageIsMetOnceWhateverNameLeadsToIt) {
  blackbox::ScratchDir dir;
  dir.write("doc/a.html", "");
  dir.write("other/a.html", "");
  VisitedPages visited;
  visited.add("a.html", text(dir / "doc/a.html"));
  struct Case {
    const char* name;
    std::string path;
    bool met;
  };
  const Case cases[] = {
      {"a.html", "", true},  // the same name
      {"../doc/a.html", dir / "doc/../doc/a.html", true},
      {"./A.HTML", dir / "doc/./A.HTML", true},
      {"../other/a.html", dir / "other/a.html", false},
      {"b.html", dir / "doc/b.html", false},
      {"../doc/a.png", "", false},  // no page: by name only
      {"gone/a.html", dir / "doc/gone/../../doc/gone/a.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(visited.contains(c.name, text(c.path)), c.met);
  }
}

#ifndef _WIN32
TEST(VisitedPages, AFolderReachedThroughASymbolicLinkIsTheFolderItLeadsTo) {
  blackbox::ScratchDir dir;
  dir.write("site/a.html", "");
  std::filesystem::create_directory_symlink(".", dir.path() / "site/loop");
  VisitedPages visited;
  visited.add("a.html", text(dir / "site/a.html"));
  EXPECT_TRUE(visited.contains("loop/loop/a.html", text(dir / "site/loop/loop/a.html")));
  EXPECT_FALSE(visited.contains("loop/b.html", text(dir / "site/loop/b.html")));
}
#endif

}  // namespace
