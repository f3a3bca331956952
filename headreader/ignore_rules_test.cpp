/*
 * Checks the pattern matcher by itself through a table of pattern and name pairs, then checks a
 * rule set that asks it about each pattern in turn. No files or programs are involved.
 */
#include "headreader/ignore_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(IgnoreRules, PatternsMatchAsTheShellMatchesNames) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Both outcomes of going back to the last "*" are here: in "aXbYbZc" the third "*" takes "YbZ"
  // and "c" ends the match, while "aXbYbZ" runs out with "c" still unmatched. In "[a-]" the "-"
  // stands before the "]", so it is a member and makes no range.
  const std::vector<Case> cases = {
      {"a.html", "a.html", true},
      {"a.html", "b/a.html", false},
      {"*.pdf", "docs/guide/manual.pdf", true},  // "*" takes "/" too
      {"*.pdf", "manual.pdf.html", false},
      {"*pgsql-docs@*", "pgsql-docs@lists.postgresql.org", true},
      {"site/*/old-*.html", "site/a/b/old-1.html", true},
      {"*a*b*c", "aXbYbZc", true},
      {"*a*b*c", "aXbYbZ", false},
      {"?.png", "a.png", true},
      {"?.png", "ab.png", false},
      {"img[0-9].png", "img7.png", true},
      {"img[0-9].png", "imgx.png", false},
      {"img[!0-9].png", "imgx.png", true},
      {"img[^0-9].png", "img7.png", false},
      {"[]x].html", "].html", true},
      {"[a-].html", "-.html", true},
      {"\\*.html", "*.html", true},
      {"\\*.html", "a.html", false},
      {"[.html", "[.html", true},  // an open set stands for itself
      {"*#NO-SUCH-*", "site/a.html#NO-SUCH-ANCHOR", true},
      {"", "", true},
      {"*", "", true},
      {"", "a", false},
      {"a\\", "a\\", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " on " << c.name);
    EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches);
  }
}

TEST(IgnoreRules, AnyPatternOfTheRules) {
  IgnoreRules rules;
  EXPECT_TRUE(rules.empty());
  // Without patterns nothing is left out.
  EXPECT_FALSE(rules.matches("a.html"));
  rules.add("*.pdf");
  rules.add("old/*");
  EXPECT_TRUE(rules.matches("old/a.html"));
  EXPECT_TRUE(rules.matches("x.pdf"));
  EXPECT_FALSE(rules.matches("new/a.html"));
}

}  // namespace
