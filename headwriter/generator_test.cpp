/*
 * Runs the command-line parser on tables of argument lists, without starting a crawl or touching a
 * page. One test holds lists that must be accepted, with the option values each gives; the other
 * holds lists that must be refused, with the exact message. Both put a fixed program path in front
 * of the arguments, since the parser expects the program first, and trace the list in use so that
 * a failure names its row.
 */
#include "headwriter/generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/command_line.h"

namespace {

using testsupport::shown;

std::vector<text> commandLine(const std::vector<const char*>& arguments) {
  return testsupport::commandLine("/usr/lib/headwriter/headwriter", arguments);
}

// The rows fix the edges of the switch rules: -r without digits gives depth 0, while no -r at all
// leaves 1; -R007 is read as decimal 7; "-x" and a bare "-" pass because they have at most two
// characters; of two pages the last wins.
TEST(HeadwriterOptions, AcceptedCommandLines) {
  struct Case {
    std::vector<const char*> arguments;
    int32_t depth;
    bool display, force, view, log;
    RunMode mode;
    const char* page;
  };
  const std::vector<Case> cases = {
      {{"Index.HTML"}, 1, true, false, false, false, RunMode::write, "Index.HTML"},
      // Five switches and the page, as headbench passes them with every box set.
      {{"-r2", "-q", "-f", "-v", "-g", "a.html"},
       2,
       false,
       true,
       true,
       true,
       RunMode::write,
       "a.html"},
      {{"-r", "-Q", "a.html"}, 0, false, false, false, false, RunMode::write, "a.html"},
      {{"-R007", "-quiet", "a.html", "b.html"},
       7,
       false,
       false,
       false,
       false,
       RunMode::write,
       "b.html"},
      {{"-QUIET", "-x", "-", "a.html"}, 1, false, false, false, false, RunMode::write, "a.html"},
      {{"--check", "-r99", "a.html"}, 99, true, false, false, false, RunMode::check, "a.html"},
      {{"a.html", "--diff"}, 1, true, false, false, false, RunMode::diff, "a.html"},
      {{"-q"}, 1, false, false, false, false, RunMode::write, ""},
#ifndef _WIN32
      {{"/site/a.html"}, 1, true, false, false, false, RunMode::write, "/site/a.html"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments));
    HeadwriterOptions options;
    std::string err;
    // A refused row ends the whole test here, since the values compared below would mean nothing;
    // a wrong value only marks its row and the loop goes on.
    ASSERT_TRUE(parseHeadwriterOptions(commandLine(c.arguments), &options, &err)) << err;
    EXPECT_EQ(options.program.str(), "/usr/lib/headwriter/headwriter");
    EXPECT_EQ(options.depth, c.depth);
    EXPECT_EQ(options.display, c.display);
    EXPECT_EQ(options.force, c.force);
    EXPECT_EQ(options.view, c.view);
    EXPECT_EQ(options.log, c.log);
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.page.str(), c.page);
  }
  HeadwriterOptions options;
  std::string err;
  ASSERT_TRUE(
      parseHeadwriterOptions(commandLine({"--settings", "site.ini", "a.html"}), &options, &err));
  EXPECT_EQ(options.settings_file.str(), "site.ini");
  EXPECT_FALSE(options.summary);
  // The same options object is parsed into again, so the depth of 2 and the summary flag checked
  // below must come from this second call.
  ASSERT_TRUE(parseHeadwriterOptions(commandLine({"--summary", "-r2", "a.html"}), &options, &err));
  EXPECT_TRUE(options.summary);
  EXPECT_EQ(options.depth, 2);
}

// A mistyped option would do nothing, or something else than asked, and the run would rewrite the
// pages: it is a usage error that names it.
TEST(HeadwriterOptions, UsageErrors) {
  struct Case {
    std::vector<const char*> arguments;
    const char* message;  // empty: the usage text alone
  };
  // The first three rows expect no message because no single argument is at fault: there are none,
  // there are seven where six is the limit, or there is only --check, which does not count toward
  // the one argument required.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"-q", "-r", "-f", "-v", "-g", "-x", "a.html"}, ""},
      {{"--check"}, ""},
      {{"-check", "index.html"}, "unknown option -check; did you mean --check?"},
      {{"-diff", "index.html"}, "unknown option -diff; did you mean --diff?"},
      {{"index.html", "-Settings", "x.ini"}, "unknown option -Settings; did you mean --settings?"},
      {{"-rabc", "index.html"}, "unknown option -rabc"},
      {{"-r-1", "index.html"}, "unknown option -r-1"},
      {{"-r2x", "index.html"}, "unknown option -r2x"},
      {{"-help", "index.html"}, "unknown option -help; did you mean --help?"},
      {{"-quite", "index.html"}, "unknown option -quite; did you mean -quiet?"},
      {{"--chek", "index.html"}, "unknown option --chek; did you mean --check?"},
      {{"--sumary", "index.html"}, "unknown option --sumary; did you mean --summary?"},
      {{"--settings", "-v", "index.html"}, "option --settings needs a value"},
#ifdef _WIN32
      {{"/check", "index.html"}, "unknown option /check; did you mean --check?"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.arguments));
    HeadwriterOptions options;
    // Starts empty for each row, so a message from one row cannot pass for that of the next, and
    // the usage-only rows show that nothing was written to it.
    std::string err;
    EXPECT_FALSE(parseHeadwriterOptions(commandLine(c.arguments), &options, &err));
    EXPECT_EQ(err, c.message);
  }
}

}  // namespace
