/*
 * Checks how a link's fragment is cut out and how it is matched against a page's anchors. The
 * first test reads single link values; the second fills one PageAnchors, seals it and asks it a
 * table of fragments.
 */
#include "headreader/page_anchors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PageAnchors, TheFragmentOfALinkValue) {
  bool has = false;
  EXPECT_EQ(fragmentOf("a.html#Intro", &has), "Intro");
  EXPECT_TRUE(has);
  EXPECT_EQ(fragmentOf("a.html?q=1#x#y", &has), "x#y");
  EXPECT_EQ(fragmentOf("#caf&#xE9;&amp;", &has), "caf\xC3\xA9&");
  EXPECT_EQ(fragmentOf("a.html#", &has), "");
  EXPECT_TRUE(has);
  EXPECT_EQ(fragmentOf("a.html", &has), "");
  EXPECT_FALSE(has);
  EXPECT_EQ(fragmentOf("git&#45;&#45;daemon.html", &has), "");  // no "#" once read
  EXPECT_FALSE(has);
}

// Anchors and fragments compare exactly, after character references and percent escapes.
TEST(PageAnchors, AFragmentNamesAnIdOrAName) {
  PageAnchors anchors;
  for (const char* written : {"SQL-SELECT", "a&amp;b", "two words", "caf\xC3\xA9", "", "x"})
    anchors.add(written);
  anchors.seal();
  struct Case {
    const char* fragment;
    bool holds;
  };
  // "TOP" holds though no anchor is so named, while "Top%20" does not: its escape reads as a
  // space, which neither "top" nor an anchor here ends with. "%78" reads as "x".
  const std::vector<Case> cases = {
      {"SQL-SELECT", true},
      {"sql-select", false},
      {"SQL-SELECT ", false},
      {"a&b", true},
      {"two%20words", true},
      {"two words", true},
      {"caf%C3%A9", true},
      {"caf%c3%a9", true},
      {"", true},
      {"top", true},
      {"TOP", true},
      {"Top%20", false},
      {"NO-SUCH-ANCHOR", false},
      {"x", true},
      {"%78", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    EXPECT_EQ(anchors.holds(c.fragment), c.holds);
  }
}

}  // namespace
