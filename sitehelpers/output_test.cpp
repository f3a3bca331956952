/*
 * Checks where printed lines end up and how bytes are made fit for a terminal. Output sends a line
 * to the console while its log switch is off and collects it while the switch is on; writeLog then
 * replaces the log file with the collected lines. shownOnTerminal is tested on its own, on byte
 * strings.
 */
#include "sitehelpers/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/blackbox.h"

namespace {

TEST(Output, PrintGoesToTheConsoleWithTheLogSwitchOff) {
  Output output(text("unused.log"));
  testing::internal::CaptureStdout();
  output.print("first");
  output.print("");
  output.print("last line");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "first\n\nlast line\n");
  EXPECT_EQ(output.logLines().size(), 0);
}

TEST(Output, WithTheLogSwitchTheLogHoldsExactlyTheConsoleLines) {
  blackbox::ScratchDir dir;
  // The old log is longer than the new one, so a write that did not truncate would leave its tail
  // behind.
  dir.write("run.log", "an older and much longer log that must go away entirely\n");
  Output output(text(dir / "run.log"));
  output.setLogSwitch(true);
  EXPECT_TRUE(output.logSwitch());
  testing::internal::CaptureStdout();
  output.print("first");
  output.print("");
  output.print("last line");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(output.logLines().size(), 3);
  // Printing only collects lines; the file keeps its old bytes until writeLog.
  EXPECT_EQ(dir.read("run.log"), "an older and much longer log that must go away entirely\n");
  EXPECT_TRUE(output.writeLog());
  EXPECT_EQ(dir.read("run.log"), "first\n\nlast line\n");
}

TEST(Output, WriteLogReportsWhetherTheLogWasWritten) {
  blackbox::ScratchDir dir;
  // Makes folder a directory and inside a plain file, so the cases cover a log path that is a
  // directory and one that runs through a file.
  dir.write("folder/inside", "");
  struct Case {
    std::string log_file;
    bool written;
  };
  const Case cases[] = {
      {dir / "new.log", true},
      {dir / "missing/run.log", false},
      {dir / "folder", false},
      {dir / "folder/inside/run.log", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log_file);
    Output output(text("first.log"));
    output.setLogFile(c.log_file);
    EXPECT_EQ(output.logFile().str(), c.log_file);
    output.setLogSwitch(true);
    output.print("line");
    EXPECT_EQ(output.writeLog(), c.written);
  }
  EXPECT_EQ(dir.read("new.log"), "line\n");

  // A run that printed nothing still writes its (empty) log.
  Output quiet(text(dir / "quiet.log"));
  // The log switch was not turned on for this one, so writeLog does not depend on it.
  EXPECT_TRUE(quiet.writeLog());
  EXPECT_TRUE(dir.exists("quiet.log"));
  EXPECT_EQ(dir.read("quiet.log"), "");
}

#ifdef _WIN32
// "\377" in the ANSI code page (Windows-1252 here) is "ÿ", as the console shows it.
const std::string kNoUtf8Shown = "?2J\303\277";
#else
// \302\233 is one character and gives one question mark, 2J stays, and the stray \377 gives the
// second.
const std::string kNoUtf8Shown = "?2J?";
#endif

TEST(Output, ATerminalShowsControlCharactersAsQuestionMarks) {
  struct Case {
    const char* name;
    std::string bytes;
    bool lines;
    std::string shown;
  };
  // The NUL case passes its length, 4, because a plain literal would end at the NUL.
  const std::vector<Case> cases = {
      {"text as it stands, tabs and UTF-8 too", "Caf\303\251\tbar", false, "Caf\303\251\tbar"},
      {"an escape sequence that would clear the screen", "a\033[2Jb", false, "a?[2Jb"},
      {"a carriage return and a backspace that would write over a line", "ok\rNO\b!", false,
       "ok?NO?!"},
      {"a line feed inside one line", "x\ny", false, "x?y"},
      {"line feeds of several lines", "x\ny\n", true, "x\ny\n"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), false, "a?b?"},
      {"a C1 control in UTF-8, and a byte of no UTF-8 character", "\302\2332J\377", false,
       kNoUtf8Shown},
      {"a byte of no UTF-8 character that the ANSI code page reads as a C1 control", "\235", false,
       "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(shownOnTerminal(c.bytes, c.lines), c.shown) << c.name;
}

}  // namespace
