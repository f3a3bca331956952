#include "sitehelpers/output.h"

#include "runtime/files.h"
#include "runtime/platform.h"
#include "sitehelpers/progress_line.h"

void Output::print(const text& line) {
  if (silent_) return;
  if (log_switch_) {
    log_lines_.push(line + "\n");
  } else {
    if (progress_line_) progress_line_->makeRoomForOutput();
    const platform::console_stream to =
        to_standard_error_ ? platform::console_stream::error : platform::console_stream::output;
    platform::write_standard(to, line.view());
    platform::write_standard(to, "\n");
  }
}

bool Output::writeLog() const {
  write_failure failure;
  if (log_lines_.save_text(log_file_.chars(), &failure)) return true;
  platform::write_standard(platform::console_stream::error,
                           "Log file " + shown_path(log_file_).str() + " not written" +
                               (failure.reason.empty() ? "" : ": " + failure.reason) + "\n");
  return false;
}
