#include "sitehelpers/output.h"

#include "runtime/files.h"
#include "runtime/platform.h"
#include "sitehelpers/progress_line.h"

namespace {

// Whether `to` is a terminal; asked once for each stream.
bool onTerminal(std::FILE* to) {
  static const bool output = platform::is_terminal(platform::console_stream::output);
  static const bool error = platform::is_terminal(platform::console_stream::error);
  return to == stdout ? output : to == stderr && error;
}

}  // namespace

void Output::print(const text& line) {
  if (silent_) return;
  if (log_switch_) {
    log_lines_.push(line + "\n");
  } else {
    if (progress_line_) progress_line_->makeRoomForOutput();
    std::FILE* to = to_standard_error_ ? stderr : stdout;
    if (onTerminal(to)) {
      const std::string shown = shownOnTerminal(line.view(), false);
      std::fwrite(shown.data(), 1, shown.size(), to);
    } else {
      std::fwrite(line.chars(), 1, static_cast<size_t>(line.length()), to);
    }
    std::fputc('\n', to);
  }
}

bool Output::writeLog(const text& refusal) const {
  write_failure failure;
  failure.reason = refusal.str();
  if (refusal.is_empty() && log_lines_.save(log_file_.chars(), &failure)) return true;
  std::fprintf(stderr, "Log file %s not written%s%s\n", log_file_.chars(),
               failure.reason.empty() ? "" : ": ", failure.reason.c_str());
  return false;
}

std::string shownOnTerminal(std::string_view bytes, bool lines) {
  std::string shown;
  shown.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const auto [point, length] = utf8_decode(bytes, i);
    const bool kept =
        point == '\t' || (lines && point == '\n') ||
        (length > 0 && point >= 0x20 && point != 0x7F && !(point >= 0x80 && point <= 0x9F));
    if (kept)
      shown.append(bytes.substr(i, length));
    else
      shown += '?';
    i += length > 0 ? length : 1;
  }
  return shown;
}

void writeShown(std::FILE* to, std::string_view bytes) {
  if (!onTerminal(to)) {
    std::fwrite(bytes.data(), 1, bytes.size(), to);
    return;
  }
  const std::string shown = shownOnTerminal(bytes, true);
  std::fwrite(shown.data(), 1, shown.size(), to);
}
