/*
 * Passes each name through both functions and compares the results byte for byte with the expected
 * spellings.
 */
#include "sitehelpers/href.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Href, NothingOfANameEndsTheAttributeOpensATagOrSplitsTheLine) {
  struct Case {
    const char* name;
    const char* href;
    const char* text;
  };
  // The two expected columns differ only where a name holds "<", as in the third row. The last row
  // pins what must pass unchanged: an apostrophe, an ampersand and the two UTF-8 bytes of U+00E9.
  const std::vector<Case> cases = {
      {"index.html", "index.html", "index.html"},
      {"x\" onmouseover=\"alert(1).html", "x&quot; onmouseover=&quot;alert(1).html",
       "x&quot; onmouseover=&quot;alert(1).html"},
      {"<img src=x onerror=alert(1)>.html", "<img src=x onerror=alert(1)>.html",
       "&lt;img src=x onerror=alert(1)>.html"},
      {"two\nlines\r.html", "two&#10;lines&#13;.html", "two&#10;lines&#13;.html"},
      {"it's & caf\303\251.html", "it's & caf\303\251.html", "it's & caf\303\251.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hrefValue(c.name), c.href) << c.name;
    EXPECT_EQ(linkText(c.name), c.text) << c.name;
  }
}

}  // namespace
