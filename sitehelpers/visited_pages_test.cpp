/*
 * Checks VisitedPages against real files and links in scratch folders. Each test sends its names
 * to one object, which remembers them, so an answer depends on the calls before it and the order
 * of calls and table rows matters.
 */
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
  Site site(text(dir / "doc/"), text());
  VisitedPages visited(site);
  EXPECT_EQ(visited.visit("a.html", "a.html", true), Visit::new_page);
  struct Case {
    const char* name;
    bool page;
    Visit visit;
  };
  // "gone/a.html" and "../doc/gone/a.html" differ as names but lead to one place under doc/, so
  // the second is met although no such file exists. Moving it above the first would swap the two
  // answers.
  const Case cases[] = {
      {"a.html", true, Visit::met},  // the same name
      {"../doc/a.html", true, Visit::met},
      {"./A.HTML", true, Visit::met},
      {"./../DOC/a.html", true, Visit::met},  // a folder in other letters
      {"../other/a.html", true, Visit::new_page},
      {"b.html", true, Visit::new_page},
      {"../doc/a.png", false, Visit::new_page},  // no page: by name only
      {"gone/a.html", true, Visit::new_page},
      {"../doc/gone/a.html", true, Visit::met},  // a missing page, by its place too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(visited.visit(text(c.name).lower(), c.name, c.page), c.visit);
  }
}

#ifndef _WIN32
TEST(VisitedPages, AFolderReachedThroughASymbolicLinkIsTheFolderItLeadsTo) {
  blackbox::ScratchDir dir;
  dir.write("site/a.html", "");
  // The target "." is relative to the folder that holds the link, so site/loop is site itself and
  // "loop/loop/a.html" leads to site/a.html.
  std::filesystem::create_directory_symlink(".", dir.path() / "site/loop");
  std::filesystem::create_symlink("a.html", dir.path() / "site/same.html");
  Site site(text(dir / "site/"), text());
  VisitedPages visited(site);
  EXPECT_EQ(visited.visit("a.html", "a.html", true), Visit::new_page);
  EXPECT_EQ(visited.visit("loop/loop/a.html", "loop/loop/a.html", true), Visit::met);
  EXPECT_EQ(visited.visit("same.html", "same.html", true), Visit::met);
  EXPECT_EQ(visited.visit("loop/b.html", "loop/b.html", true), Visit::new_page);
}

TEST(VisitedPages, ANameOutsideTheRootIsToldOnce) {
  blackbox::ScratchDir dir;
  dir.write("secret.html", "");
  dir.write("site/index.html", "");
  Site site(text(dir / "site/"), text(std::filesystem::canonical(dir.path() / "site").string()));
  VisitedPages visited(site);
  EXPECT_EQ(visited.visit("../secret.html", "../secret.html", true), Visit::outside);
  EXPECT_EQ(visited.visit("../secret.html", "../secret.html", true), Visit::met);
  // A missing file above the root still counts as outside, not as a new page.
  EXPECT_EQ(visited.visit("../gone.html", "../gone.html", true), Visit::outside);
}
#endif

}  // namespace
