/*
 * Checks the diff text in two ways. Small tables pin the exact output for hunks, line ends and
 * names. A round trip then diffs random texts and has applied() rebuild the new text from the old
 * one and the diff. applied() goes by the line numbers in the hunk headers and does not compare a
 * removed line with the old text, so wrong text after a "-" shows up in the tables and not in the
 * round trip.
 */
#include "sitehelpers/unified_diff.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

TEST(UnifiedDiff, PrintsWhatDiffUPrints) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    std::string diff;
  };
  const std::string head = "--- a/p.html\n+++ b/p.html\n";
  const std::vector<Case> cases = {
      {"equal", "a\nb\n", "a\nb\n", ""},
      {"one line changed", "a\nb\nc\n", "a\nB\nc\n", head + "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
      {"lines added in the middle, three lines of context", "1\n2\n3\n4\n5\n6\n7\n8\n",
       "1\n2\n3\n4\nx\ny\n5\n6\n7\n8\n",
       head + "@@ -2,6 +2,8 @@\n 2\n 3\n 4\n+x\n+y\n 5\n 6\n 7\n"},
      {"changes far apart make two hunks", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n",
       "0\n2\n3\n4\n5\n6\n7\n8\n9\nX\n",
       head + "@@ -1,4 +1,4 @@\n-1\n+0\n 2\n 3\n 4\n@@ -7,4 +7,4 @@\n 7\n 8\n 9\n-10\n+X\n"},
      {"changes near each other share a hunk", "1\n2\n3\n4\n5\n6\n7\n", "0\n2\n3\n4\n5\n6\nX\n",
       head + "@@ -1,7 +1,7 @@\n-1\n+0\n 2\n 3\n 4\n 5\n 6\n-7\n+X\n"},
      {"a last line without its line end", "a\nb", "a\nc",
       head + "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n"
              "\\ No newline at end of file\n"},
      {"a line end added at the end", "a", "a\n",
       head + "@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+a\n"},
      {"into an empty file", "", "a\n", head + "@@ -0,0 +1 @@\n+a\n"},
      {"CR LF lines and bytes that are no text", "\xff\r\n<head>\r\n",
       "\xff\r\n<meta>\r\n<head>\r\n", head + "@@ -1,2 +1,3 @@\n \xff\r\n+<meta>\r\n <head>\r\n"},
      // Of the shortest scripts, the one that the greedy search meets first: repeated lines are
      // matched as early as they can be, and a line removed goes before a line added.
      {"repeated lines moved", "a\nb\na\nb\n", "b\na\nb\na\n",
       head + "@@ -1,4 +1,4 @@\n-a\n b\n a\n b\n+a\n"},
      {"lines in reverse order", "a\nb\nc\na\nb\nc\n", "c\nb\na\nc\nb\na\n",
       head + "@@ -1,6 +1,6 @@\n-a\n-b\n c\n-a\n b\n+a\n c\n+b\n+a\n"},
      {"a repeated line added", "<meta a>\n<meta b>\n<meta a>\n",
       "<meta b>\n<meta a>\n<meta b>\n<meta a>\n",
       head + "@@ -1,3 +1,4 @@\n+<meta b>\n <meta a>\n <meta b>\n <meta a>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(unifiedDiff("p.html", c.before, c.after), c.diff);
  }
}

TEST(UnifiedDiff, NamesAreQuotedAsGitQuotesThem) {
  struct Case {
    const char* name;
    const char* quoted;
    const char* header;  // the line "--- a/NAME"
  };
  // The quotes in a header enclose the "a/" as well, and the tab for a name with a blank comes
  // after the closing quote. Bytes above DEL, as in the second row, do not cause quoting.
  const std::vector<Case> cases = {
      {"index.html", "index.html", "--- a/index.html\n"},
      {"caf\303\251.html", "caf\303\251.html", "--- a/caf\303\251.html\n"},
      {"my page.html", "my page.html", "--- a/my page.html\t\n"},
      {"about.html\tx.html", "\"about.html\\tx.html\"", "--- \"a/about.html\\tx.html\"\n"},
      {"two\nlines.html", "\"two\\nlines.html\"", "--- \"a/two\\nlines.html\"\n"},
      {"say \"hi\".html", "\"say \\\"hi\\\".html\"", "--- \"a/say \\\"hi\\\".html\"\t\n"},
      {"back\\slash.html", "\"back\\\\slash.html\"", "--- \"a/back\\\\slash.html\"\n"},
      {"esc\033[2J\177.html", "\"esc\\033[2J\\177.html\"", "--- \"a/esc\\033[2J\\177.html\"\n"},
      {"trail.html ", "\"trail.html \"", "--- \"a/trail.html \"\t\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quotedName(c.name), c.quoted);
    // The two texts must differ, because equal ones give an empty diff without a header.
    const std::string diff = unifiedDiff(c.name, "a\n", "b\n");
    EXPECT_EQ(diff.substr(0, diff.find('\n') + 1), c.header);
  }
}

// Applies a diff of unifiedDiff to `before`, as patch does, hunk by hunk at the lines they name.
std::string applied(const std::string& before, const std::string& diff) {
  std::vector<std::string> lines;
  for (size_t from = 0; from < before.size();) {
    // The last line may lack a line feed: find then gives npos, and min brings it back to the last
    // byte. "a\nb" splits into "a\n" and "b".
    const size_t end = std::min(before.find('\n', from), before.size() - 1) + 1;
    lines.push_back(before.substr(from, end - from));
    from = end;
  }
  std::vector<std::string> out;
  size_t next = 0;  // the next line of `lines` not yet copied
  size_t pos = diff.find("@@ -");
  while (pos != std::string::npos) {
    const size_t start = std::stoul(diff.substr(pos + 4));
    // The count is left out when it is 1, so whichever of comma and blank comes first decides:
    // "-2,6 " gives 6, "-1 " gives 1.
    const size_t count_at = diff.find_first_of(", ", pos + 4);
    const size_t old_count = diff[count_at] == ',' ? std::stoul(diff.substr(count_at + 1)) : 1;
    // A hunk with no old lines names the line after which it inserts, so "-0,0" copies nothing
    // first. Otherwise the number is the hunk's own first line: "-2,6" copies one line before it.
    // Subtracting 1 from 0 would wrap around.
    const size_t first = old_count == 0 ? start : start - 1;
    while (next < first) out.push_back(lines[next++]);
    size_t line = diff.find('\n', pos) + 1;
    // The mark of the latest body line, which tells whose line end a backslash line takes away. A
    // removed line was never put into `out`, so popping a byte after "-" would damage the line
    // before it.
    char last_mark = ' ';
    // Each body line starts with a mark, so "@@ -" at the start of a line can only be the next
    // hunk's header.
    while (line < diff.size() && diff.compare(line, 4, "@@ -") != 0) {
      const size_t end = diff.find('\n', line) + 1;
      const std::string text = diff.substr(line + 1, end - line - 1);
      if (diff[line] == '\\') {
        // The line before had no line end; only a line that stays or comes matters.
        if (last_mark != '-') out.back().pop_back();
      } else if (diff[line] == '+') {
        out.push_back(text);
      } else {
        // A context line is taken from the diff, not from `lines`, so wrong context shows in the
        // result. Context and removed lines both use up one old line.
        if (diff[line] == ' ') out.push_back(text);
        ++next;
      }
      if (diff[line] != '\\') last_mark = diff[line];
      line = end;
    }
    pos = line < diff.size() ? line : std::string::npos;
  }
  while (next < lines.size()) out.push_back(lines[next++]);
  std::string result;
  for (const std::string& l : out) result += l;
  return result;
}

TEST(UnifiedDiff, TurnsTheOldBytesIntoTheNewOnes) {
  // The fixed seed gives the same texts in each run, so a failing round can be repeated by its
  // number.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string before, after;
    // Now and then a long file, whose many edits the search splits again and again.
    const int lines = static_cast<int>(random() % (round % 10 == 0 ? 400 : 40));
    for (int i = 0; i < lines; ++i) {
      // With only six different lines, repeats are common and the search has many ways to match
      // them.
      const std::string line = "l" + std::to_string(random() % 6) + "\n";
      if (random() % 4 != 0) before += line;
      if (random() % 4 != 0) after += random() % 5 == 0 ? "n" + line : line;
    }
    // Only the new text can lose its last line feed here; the old one is empty or ends with one.
    if (random() % 3 == 0 && !after.empty()) after.pop_back();
    const std::string diff = unifiedDiff("p", before, after);
    // Equal texts need their own branch: the empty diff has no "@@", and substr would throw on
    // npos.
    if (before == after) {
      EXPECT_EQ(diff, "");
    } else {
      EXPECT_EQ(applied(before, diff.substr(diff.find("@@"))), after) << diff;
    }
  }
}

}  // namespace
