/*
 * Checks which addresses isSiteUrl accepts and what resolvedUrl makes of a base and a path, all on
 * literal strings.
 */
#include "headwriter/page_url.h"

#include <gtest/gtest.h>

namespace {

TEST(PageUrlTest, ASiteUrlIsAnHttpAddressWithAHost) {
  EXPECT_TRUE(isSiteUrl("https://example.org/"));
  EXPECT_TRUE(isSiteUrl("http://example.org"));
  // The scheme is matched without regard to case, and a port counts as part of the host.
  EXPECT_TRUE(isSiteUrl("HTTPS://example.org:8080/docs"));
  // The third slash ends the host at once, so it is empty.
  EXPECT_FALSE(isSiteUrl("https:///docs/"));
  EXPECT_FALSE(isSiteUrl("example.org"));
  EXPECT_FALSE(isSiteUrl("ftp://example.org/"));
  EXPECT_FALSE(isSiteUrl("https://exa mple.org/"));
  EXPECT_FALSE(isSiteUrl(""));
}

TEST(PageUrlTest, ResolvesAPathAsABrowserDoes) {
  struct Case {
    const char* base;
    const char* path;
    const char* url;
  };
  // The cases cover a base with and without its last "/", dot parts that climb past the root, and
  // bytes to be encoded. A "%" in a path becomes %25, so paths are taken as plain names, not as
  // text already encoded.
  const Case cases[] = {
      {"https://example.org/", "index.html", "https://example.org/index.html"},
      {"https://example.org", "guide/gear.html", "https://example.org/guide/gear.html"},
      {"https://example.org/docs", "a.html", "https://example.org/docs/a.html"},
      {"https://example.org/docs/", "./guide/../a.html", "https://example.org/docs/a.html"},
      {"https://example.org/docs/", "../../../a.html", "https://example.org/a.html"},
      {"https://example.org/docs/", "guide\\gear.html", "https://example.org/docs/guide/gear.html"},
      {"https://example.org/", "my page?#%.html", "https://example.org/my%20page%3F%23%25.html"},
      {"https://example.org/", "caf\xC3\xA9.html", "https://example.org/caf%C3%A9.html"},
      {"https://example.org/", "a&b(1).html", "https://example.org/a&b(1).html"},
      {"https://example.org/", "", "https://example.org/"},
      {"https://example.org/", "guide/", "https://example.org/guide/"},
      {"https://example.org/", "guide/..", "https://example.org/"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolvedUrl(c.base, c.path), c.url) << c.base << c.path;
}

}  // namespace
