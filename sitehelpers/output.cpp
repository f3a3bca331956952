#include "output.h"

#include <cstdio>

void Output::print(const text& line) {
  if (log_switch_) {
    log_lines_.push(line + "\n");
  } else {
    std::fwrite(line.chars(), 1, static_cast<size_t>(line.length()), stdout);
    std::fputc('\n', stdout);
  }
}

bool Output::writeLog() const {
  return log_lines_.save(log_file_.chars());
}
