// The progress line of a long run: one line on standard error, when it is a terminal, that says
// how many queued names are done, how many still wait and which page is being worked on. It
// appears once the run has taken more than a second, is redrawn at most four times a second and is
// erased when the run ends; standard output and the log get nothing from it. When standard error
// is not a terminal nothing at all is written.
//
// While a progress line lives, its Output erases it before each line that goes to standard output
// on a terminal, so the two never mix on the screen; the next update draws it again below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text.h"

class Output;

class ProgressLine {
 public:
  // Starts the clock of the run and attaches the line to `output`.
  explicit ProgressLine(Output& output);
  // Erases the line and detaches it.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // A page is begun: `done` names are done, `queued` wait behind `page`. One clock reading; the
  // line is drawn when the run is older than a second and the last drawing a quarter second old.
  void update(int64_t done, int64_t queued, const text& page);

  // Takes the line off the screen before a line goes to standard output, when that is a terminal.
  void makeRoomForOutput() {
    if (shown_columns_ > 0 && output_on_terminal_) erase();
  }

 private:
  void draw(const std::string& line);
  void erase();

  Output& output_;
  const bool active_;              // standard error is a terminal
  const bool output_on_terminal_;  // standard output is one too, so report lines share the screen
  int64_t start_ = 0;
  int64_t next_draw_ = 0;
  size_t shown_columns_ = 0;  // columns of the line now on the screen; 0 when none is
};

// The text of the line: "<done> done, <queued> queued: <page>", each control character of the
// page (C0, DEL and the C1 characters U+0080 to U+009F, which a terminal may take for commands)
// and each byte that is no UTF-8 character shown as "?", cut to at most `columns` - 1 columns
// (80 columns when `columns` is 0) so that it never wraps. A wide character (CJK, emoji) takes
// two columns, a combining mark none.
std::string progressText(int64_t done, int64_t queued, std::string_view page, int columns);

// The columns that a line of progressText takes on a terminal.
size_t displayColumns(std::string_view line);
