// The output routine and its log: every report line of a tool goes through Output::print, to
// standard output, or, with the log switch on, into log lines that writeLog writes to the log
// file once, at the end of the run.
//
// What a page holds (meta values, links, names) may hold escape sequences that would erase or
// fake lines on a terminal. So whatever a tool writes to standard output or standard error goes
// through writeShown: on a terminal each control character shows as "?", as ls shows names; the
// log, files and pipes get the bytes as they are.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/array.h"
#include "runtime/text.h"

class ProgressLine;

class Output {
 public:
  explicit Output(const text& log_file) : log_file_(log_file) {}

  void setLogSwitch(bool on) { log_switch_ = on; }
  // Silent, print does nothing: for a run whose output is something else (headwriter --check).
  void setSilent(bool on) { silent_ = on; }
  // Lines go to standard error instead of standard output: for a run whose standard output
  // holds something else, whose report lines are then messages (updater --check).
  void setToStandardError(bool on) { to_standard_error_ = on; }
  bool logSwitch() const { return log_switch_; }
  bool silent() const { return silent_; }
  void setLogFile(const text& name) { log_file_ = name; }
  const text& logFile() const { return log_file_; }
  const array& logLines() const { return log_lines_; }
  // The progress line that each line for standard output first takes off the screen; null for
  // none. Set and cleared by the progress line itself.
  void setProgressLine(ProgressLine* line) { progress_line_ = line; }

  // The line and a line feed: on standard output (or standard error), as writeShown shows a line,
  // or appended to the log lines as it is.
  void print(const text& line);
  // Writes the log lines to the log file (replacing it whole); false, after "Log file NAME not
  // written" and the system's reason on standard error, when it cannot be written, or when a
  // `refusal` is given, which then stands for the reason and the file is left alone.
  bool writeLog(const text& refusal = text()) const;

 private:
  bool log_switch_ = false;
  bool silent_ = false;
  bool to_standard_error_ = false;
  text log_file_;
  array log_lines_;
  ProgressLine* progress_line_ = nullptr;
};

// `bytes` as a terminal shows them safely, in UTF-8: each control character (C0, DEL and the C1
// characters U+0080 to U+009F, which a terminal may take for commands) and each byte that is no
// UTF-8 character as "?" (on Windows, whose console reads such bytes in the ANSI code page, as the
// character that they are there, see platform::system_text). Tabs stay, and line feeds when
// `lines` is true.
std::string shownOnTerminal(std::string_view bytes, bool lines);

// Writes `bytes` to `to` (stdout or stderr) as they are, or, when that stream is a terminal, as
// shownOnTerminal shows them with their line feeds. `exact`: the bytes are data, such as a diff
// that keeps each page's own line ends, which a Windows file gets unchanged (see
// platform::write_standard).
void writeShown(std::FILE* to, std::string_view bytes, bool exact = false);
