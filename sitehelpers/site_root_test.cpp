/*
 * Tests the search for a site's root folder and the decision whether a name or a file path leads
 * out of that root. Each test builds a scratch tree and compares what the disk holds with the
 * answer of findSiteRoot, or of a Site made from a start folder and a root. placeOf is asked about
 * names as seen from the start folder, leadsOutside about whole paths. The tests with symbolic
 * links share one fixture's tree and are left out on Windows.
 */
#include "sitehelpers/site_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

namespace fs = std::filesystem;

TEST(SiteRoot, TheRootIsTheFolderNamedOrTheNearestThatHoldsGit) {
  blackbox::ScratchDir dir;
  // Here .git is a folder, while the one in sub is a plain file: either kind must mark a root.
  dir.write("site/.git/HEAD", "ref\n");
  dir.write("site/blog/post.html", "");
  dir.write("site/sub/.git", "gitdir: elsewhere\n");  // a submodule is a site of its own
  dir.write("plain/page.html", "");
  // fs::canonical throws for a path that does not exist, so the tree is written first. It also
  // resolves links above the scratch folder, so that the expected strings are the real paths.
  const std::string site = fs::canonical(dir.path() / "site").string();
  struct Case {
    std::string named;
    std::string start;
    RootSearch search;
    std::string root;
  };
  // With an empty `named` the search climbs from `start`: site/blog/ holds no .git, so it goes on
  // to site. The rows that name a folder start in plain/, outside the site, so their root can come
  // only from the name. The missing row starts inside a site, which shows that a wrong name does
  // not fall back to the search.
  const std::vector<Case> cases = {
      {"", dir / "site/blog/", RootSearch::found, site},
      {"", dir / "site/", RootSearch::found, site},
      {"", dir / "site/sub/", RootSearch::found, (fs::path(site) / "sub").string()},
      {dir / "site/blog/..", dir / "plain/", RootSearch::found, site},
      {dir / "SITE/Blog/..", dir / "plain/", RootSearch::found, site},  // in the letters on disk
      {dir / "missing", dir / "site/blog/", RootSearch::missing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named + " from " + c.start);
    // A new text for each case, so that the root found for one row cannot pass for that of the
    // next.
    text root;
    EXPECT_EQ(findSiteRoot(text(c.named), text(c.start), root), c.search);
    EXPECT_EQ(root.str(), c.root);
  }
}

// The root of a file system ("/", a drive's "c:\\") may be a site's root too.
TEST(SiteRoot, TheRootOfTheDiskMayBeTheSitesRoot) {
  blackbox::ScratchDir dir;
  dir.write("site/post.html", "");
  const fs::path site = fs::canonical(dir.path() / "site");
  Site in_site(text(site.string() + "/"), text(site.root_path().string()));
  std::string up;
  // One "../" for each folder between the disk's root and the site: /tmp/x/site gives "../../../".
  // An empty part, which a trailing slash would leave, adds nothing.
  for (const fs::path& part : site.relative_path()) up += part.empty() ? "" : "../";
  EXPECT_EQ(in_site.rootDirectory().str(), up);
  EXPECT_FALSE(in_site.placeOf("post.html").outside);
  EXPECT_TRUE(in_site.placeOf("post.html").exists);
  EXPECT_FALSE(in_site.leadsOutside(text((site / "new.log").string())));
}

// Without a symbolic link on the way, a file named inside the site stays inside it.
TEST(SiteRoot, AFileNamedInsideTheSiteIsInIt) {
  blackbox::ScratchDir dir;
  dir.write("site/blog/post.html", "");
  const std::string root = fs::canonical(dir.path() / "site").string();
  const Site site(text(dir / "site/"), text(root));
  // None of these files exists, and gone/ is not even a folder: the answer must not depend on the
  // file being there already.
  for (const char* name : {"new.log", "blog/new.log", "blog/../new.log", "gone/new.log"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(site.leadsOutside(text(dir / ("site/" + std::string(name)))));
  }
}

#ifndef _WIN32
// The site is outer/site, and secret.html lies beside it in outer, one level above the root. The
// links cover the ways a path can go: out to a folder, out to a file, to nothing, back into the
// site, and round in a circle.
class SiteWithLinks : public ::testing::Test {
 protected:
  SiteWithLinks() {
    dir_.write("outer/secret.html", "");
    dir_.write("outer/site/index.html", "");
    dir_.write("outer/site/blog/post.html", "");
    // A relative target counts from the folder that holds the link, so "up" leads to outer.
    fs::create_directory_symlink("..", dir_.path() / "outer/site/up");
    fs::create_symlink("../secret.html", dir_.path() / "outer/site/out.html");
    // A link may be made to a target that is not there.
    fs::create_symlink("/nowhere/x.html", dir_.path() / "outer/site/dangling.html");
    fs::create_directory_symlink("blog", dir_.path() / "outer/site/inner");
    // The target is a full path, yet it ends inside the site, so being absolute must not count as
    // leaving.
    fs::create_directory_symlink(dir_ / "outer/site/blog", dir_.path() / "outer/site/abs");
    fs::create_symlink("loop.html", dir_.path() / "outer/site/loop.html");
    site_ = fs::canonical(dir_.path() / "outer/site").string();
  }

  blackbox::ScratchDir dir_;
  std::string site_;
};

// Where each name from the site's blog folder leads, and whether that leaves the site: decided
// by the names and links inside the site alone.
TEST_F(SiteWithLinks, ANameIsOutsideWhenItsPathLeavesTheRoot) {
  Site site(text(dir_ / "outer/site/blog/"), text(site_));
  EXPECT_EQ(site.rootDirectory().str(), "../");
  struct Case {
    const char* name;
    bool outside;
    std::string real;  // when inside
  };
  // What counts is where the path ends, not where it passes: "../up/site/index.html" goes from
  // blog to site, through the link to outer, and back into site. The dangling link is outside
  // although nothing exists at its target. The looping link has no end to follow and keeps its own
  // place in the site.
  const std::vector<Case> cases = {
      {"post.html", false, site_ + "/blog/post.html"},
      {"../index.html", false, site_ + "/index.html"},
      {"../INDEX.HTML", false, site_ + "/index.html"},
      {"../inner/post.html", false, site_ + "/blog/post.html"},
      {"../abs/post.html", false, site_ + "/blog/post.html"},
      {"../../site/index.html", false, site_ + "/index.html"},
      {"gone/a.html", false, site_ + "/blog/gone/a.html"},
      {"../loop.html", false, site_ + "/loop.html"},
      {"../../secret.html", true, ""},
      {"../up/secret.html", true, ""},
      {"../up/site/index.html", false, site_ + "/index.html"},  // out to a folder above, and in
      {"../out.html", true, ""},
      {"../dangling.html", true, ""},
      {"../..", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Site::Place place = site.placeOf(c.name);
    EXPECT_EQ(place.outside, c.outside);
    if (!c.outside) {
      EXPECT_EQ(place.real, c.real);
      std::error_code loop;  // a link to itself exists as nothing
      // The form with an error code returns false for the endless link, where the other form would
      // throw.
      EXPECT_EQ(place.exists, fs::exists(c.real, loop));
    }
  }
}

// A name found only in other letters, in any of its parts or through a link, is told so.
TEST_F(SiteWithLinks, ANameFoundInOtherLettersIsTold) {
  Site site(text(dir_ / "outer/site/blog/"), text(site_));
  // Letters may differ in the file, in a folder, in a link's name or behind a link. "Gone.html"
  // matches nothing in any letters, so there is no other spelling to tell of.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"post.html", false},         {"../index.html", false},    {"../inner/post.html", false},
      {"../INDEX.HTML", true},      {"../Blog/post.html", true}, {"../INNER/post.html", true},
      {"../inner/Post.html", true}, {"../abs/POST.html", true},  {"Gone.html", false},
  };
  for (const auto& [name, other_case] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(site.placeOf(name).other_case, other_case);
  }
}

// An empty root sets no boundary, but links are still followed: out.html gives the real path of
// outer/secret.html.
TEST_F(SiteWithLinks, WithoutARootNothingIsOutside) {
  Site site(text(dir_ / "outer/site/blog/"), text());
  EXPECT_EQ(site.rootDirectory().str(), "");
  EXPECT_FALSE(site.placeOf("../out.html").outside);
  EXPECT_EQ(site.placeOf("../out.html").real, fs::canonical(dir_.path() / "outer/secret.html"));
  EXPECT_FALSE(site.leadsOutside(text(dir_ / "outer/site/out.html")));
}

TEST_F(SiteWithLinks, AFileNamedInsideLeadsOutsideThroughALink) {
  const Site site(text(dir_ / "outer/site/"), text(site_));
  struct Case {
    std::string path;
    bool outside;
  };
  // A new file under "up" would be created in outer, so it leads outside before it exists.
  const std::vector<Case> cases = {
      {dir_ / "outer/site/new.log", false},
      {dir_ / "outer/site/blog/post.html", false},
      {dir_ / "outer/site/out.html", true},
      {dir_ / "outer/site/up/new.log", true},
      {dir_ / "outer/site/dangling.html", true},
      {dir_ / "outer/secret.html", false},  // named outside: the user's own choice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(site.leadsOutside(text(c.path)), c.outside);
  }
}
#endif

}  // namespace
