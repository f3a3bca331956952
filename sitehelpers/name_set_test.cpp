#include "sitehelpers/name_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The set must answer exactly as a linear array::contains over the same values would.
TEST(NameSet, AgreesWithArrayContains) {
  const std::vector<const char*> values = {
      "index.html", "7", "007", "1e3",   "1000", "1e",  "1",  "01",        "0",
      "00",         "e", "7e",  "index", "a.b",  "7.0", "7 ", "1e400",     "2e400",
      "10",         "9", "x7",  "7x",    "tn",   "t7",  "n7", "ninety.htm"};
  for (const char* stored : values) {
    NameSet set;
    array list;
    set.add(stored);
    list.push(text(stored));
    for (const char* sought : values)
      EXPECT_EQ(set.contains(sought), list.contains(text(sought)))
          << "stored " << stored << ", sought " << sought;
  }
}

TEST(NameSet, NumberFormsOfOneValueAreOneName) {
  // Guards the crawls and the report, which take page names "007" and "7" for one page.
  NameSet set;
  set.add("007");
  EXPECT_TRUE(set.contains("7"));
  EXPECT_TRUE(set.contains("7e0"));
  EXPECT_FALSE(set.contains("70"));
  EXPECT_FALSE(set.contains("007.html"));
}

}  // namespace
