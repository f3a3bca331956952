#include "sitehelpers/output.h"

#include <cstdio>

#include "runtime/files.h"
#include "sitehelpers/progress_line.h"

void Output::print(const text& line) {
  if (silent_) return;
  if (log_switch_) {
    log_lines_.push(line + "\n");
  } else {
    if (progress_line_) progress_line_->makeRoomForOutput();
    std::FILE* to = to_standard_error_ ? stderr : stdout;
    std::fwrite(line.chars(), 1, static_cast<size_t>(line.length()), to);
    std::fputc('\n', to);
  }
}

bool Output::writeLog() const {
  write_failure failure;
  if (log_lines_.save_text(log_file_.chars(), &failure)) return true;
  std::fprintf(stderr, "Log file %s not written%s%s\n", log_file_.chars(),
               failure.reason.empty() ? "" : ": ", failure.reason.c_str());
  return false;
}
