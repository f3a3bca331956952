#include "headreader/report.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    ASSERT_TRUE(readHeadreaderOptions(commandLine(c.words), options)) << c.page;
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
#ifdef _WIN32
      {"/x", "a.html"},  // "/" starts an option on Windows
#else
      // On POSIX a leading "/" makes a path, not an option.
      {"/m", "a.html"},
#endif
  };
  for (const auto& words : cases) {
    ReportOptions options;
    EXPECT_FALSE(readHeadreaderOptions(commandLine(words), options)) << words.size();
  }
}

}  // namespace
