// The output routine and its log: every report line of a tool goes through Output::print, to
// standard output, or, with the log switch on, into log lines that writeLog writes to the log
// file once, at the end of the run.
#pragma once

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

  // The line and a line feed: on standard output, or appended to the log lines.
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
