/*
 * Checks that the progress line stays narrower than the terminal and that control characters in a
 * page's name are shown as "?". Room is counted in display columns, not bytes, and one column is
 * kept free.
 */
#include "sitehelpers/progress_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProgressLine, TextFitsTheTerminalAndShowsNoControlCharacter) {
  struct Case {
    const char* name;
    std::string page;
    int columns;
    std::string line;
  };
  const std::string long_name = "guide/" + std::string(90, 'x') + ".html";
  // The part before the name, "3 done, 12 queued: ", takes 19 columns. A width of 25 leaves 24, so
  // two wide characters fit (23) and a third would need 25.
  const std::vector<Case> cases = {
      {"as it stands", "news/a.html", 80, "3 done, 12 queued: news/a.html"},
      {"control characters", "a\x1b[2J\tb\x7f.html", 80, "3 done, 12 queued: a?[2J?b?.html"},
      {"cut one column short of the width", "news/a.html", 20, "3 done, 12 queued: "},
      {"80 columns when the width is unknown", long_name, 0,
       "3 done, 12 queued: " + long_name.substr(0, 79 - 19)},
      {"a character of two bytes takes one column, and is never cut in two",
       "\xc3\xa9t\xc3\xa9.html", 21, "3 done, 12 queued: \xc3\xa9"},
      {"one column leaves no room", "a.html", 1, ""},
      {"wide characters take two columns", "\xe4\xb8\xad\xe6\x96\x87\xe4\xb8\xad.html", 25,
       "3 done, 12 queued: \xe4\xb8\xad\xe6\x96\x87"},
      {"a C1 control character and a byte that is no UTF-8 (nor a letter in Windows-1252) are "
       "shown as ?",
       "a\xc2\x9b"
       "2Jb\x9d.html",
       80, "3 done, 12 queued: a?2Jb?.html"},
      {"combining marks take no column", "e\xcc\x81.html", 26, "3 done, 12 queued: e\xcc\x81.html"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(progressText(3, 12, c.page, c.columns), c.line) << c.name;
    // A width of 0 stands for an unknown one and gives no bound to compare with.
    if (c.columns > 0) {
      EXPECT_LT(displayColumns(progressText(3, 12, c.page, c.columns)), size_t(c.columns));
    }
  }
  EXPECT_EQ(displayColumns("ab\xe4\xb8\xad"), 4u);
}

}  // namespace
