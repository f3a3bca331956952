/*
 * Sends report lines to a standard stream, or collects them and saves them to a file in one go. A
 * line's text and the bytes given to writeShown pass through writeTo, which filters them for a
 * terminal and leaves them alone for a pipe or file; collected lines skip that filter. The log
 * switch has to be on before print is called, since lines already printed are not collected later.
 */
#include "sitehelpers/output.h"

#include "runtime/files.h"
#include "runtime/platform.h"
#include "sitehelpers/progress_line.h"

namespace {

// Whether the stream is a terminal; asked once for each stream.
bool onTerminal(platform::console_stream stream) {
  static const bool output = platform::is_terminal(platform::console_stream::output);
  static const bool error = platform::is_terminal(platform::console_stream::error);
  return stream == platform::console_stream::output ? output : error;
}

// Writes the bytes to the stream: on a terminal as shownOnTerminal shows them (with their line
// feeds when `lines`), elsewhere as they are (see platform::write_standard for `exact`).
void writeTo(platform::console_stream stream, std::string_view bytes, bool lines, bool exact) {
  if (onTerminal(stream))
    platform::write_standard(stream, shownOnTerminal(bytes, lines));
  else
    platform::write_standard(stream, bytes, exact);
}

}  // namespace

void Output::print(const text& line) {
  if (silent_) return;
  if (log_switch_) {
    log_lines_.push(line + "\n");
  } else {
    if (progress_line_) progress_line_->makeRoomForOutput();
    const platform::console_stream to =
        to_standard_error_ ? platform::console_stream::error : platform::console_stream::output;
    // With `lines` false, a line feed inside the text shows as "?" on a terminal, so one report
    // line cannot pass for two; the real line feed is written separately.
    writeTo(to, line.view(), false, false);
    platform::write_standard(to, "\n");
  }
}

bool Output::writeLog(const text& refusal) const {
  write_failure failure;
  failure.reason = refusal.str();
  // A refusal ends the condition before save_text runs, which leaves the file untouched; `failure`
  // already holds the refusal for the message.
  if (refusal.is_empty() && log_lines_.save_text(log_file_.chars(), &failure)) return true;
  writeShown(stderr, "Log file " + shown_path(log_file_).str() + " not written" +
                         (failure.reason.empty() ? "" : ": " + failure.reason) + "\n");
  return false;
}

std::string shownOnTerminal(std::string_view written, bool lines) {
  const std::string bytes = platform::system_text(written);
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
    // A length of 0 means no character was decoded, and stepping over one byte then keeps the loop
    // from standing still. U+009B, two bytes long, is skipped whole and gives a single "?".
    i += length > 0 ? length : 1;
  }
  return shown;
}

void writeShown(std::FILE* to, std::string_view bytes, bool exact) {
  writeTo(to == stderr ? platform::console_stream::error : platform::console_stream::output, bytes,
          true, exact);
}
