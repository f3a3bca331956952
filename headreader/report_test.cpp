#include "report.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The set must answer exactly as a linear array::contains over the same values would.
TEST(LinkSet, AgreesWithArrayContains) {
  const std::vector<const char*> values = {
      "index.html", "7", "007", "1e3",   "1000", "1e",  "1",  "01",        "0",
      "00",         "e", "7e",  "index", "a.b",  "7.0", "7 ", "1e400",     "2e400",
      "10",         "9", "x7",  "7x",    "tn",   "t7",  "n7", "ninety.htm"};
  for (const char* stored : values) {
    LinkSet set;
    array list;
    set.add(stored);
    list.push(text(stored));
    for (const char* sought : values)
      EXPECT_EQ(set.contains(sought), list.contains(text(sought)))
          << "stored " << stored << ", sought " << sought;
  }
}

TEST(LinkSet, NumberFormsOfOneValueAreOneLink) {
  LinkSet set;
  set.add("007");
  EXPECT_TRUE(set.contains("7"));
  EXPECT_TRUE(set.contains("7e0"));
  EXPECT_FALSE(set.contains("70"));
  EXPECT_FALSE(set.contains("007.html"));
}

array commandLine(std::vector<const char*> words) {
  words.insert(words.begin(), "/usr/bin/headreader");
  words.push_back(nullptr);
  return array(words.data());
}

TEST(ReadOptions, AcceptedCommandLines) {
  struct Case {
    std::vector<const char*> words;
    bool metas, links, log;
    const char* page;
  };
  const std::vector<Case> cases = {
      {{"index.html"}, true, true, false, "index.html"},
      {{"-m", "-g", "a.html"}, true, false, true, "a.html"},
      {{"-G", "-L", "a.html"}, false, true, true, "a.html"},
      {{"-links", "a.html"}, false, true, false, "a.html"},
      {{"-m", "-l", "a.html"}, false, false, false, "a.html"},
      // The last argument is the page, whatever it looks like.
      {{"-m"}, true, true, false, "-m"},
      {{"-g", "/site/index.html"}, true, true, true, "/site/index.html"},
  };
  for (const Case& c : cases) {
    ReportOptions options;
    ASSERT_TRUE(readOptions(commandLine(c.words), options)) << c.page;
    EXPECT_EQ(options.metas, c.metas) << c.page;
    EXPECT_EQ(options.links, c.links) << c.page;
    EXPECT_EQ(options.log, c.log) << c.page;
    EXPECT_EQ(options.page.str(), c.page);
  }
}

TEST(ReadOptions, UsageErrors) {
  const std::vector<std::vector<const char*>> cases = {
      {},
      {"-x", "a.html"},
      {"-", "a.html"},
      {"m", "a.html"},
      {"", "a.html"},
      {"-m", "b.html", "a.html"},
      // On POSIX a leading "/" makes a path, not an option.
      {"/m", "a.html"},
  };
  for (const auto& words : cases) {
    ReportOptions options;
    EXPECT_FALSE(readOptions(commandLine(words), options)) << words.size();
  }
}

}  // namespace
