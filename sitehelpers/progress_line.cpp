#include "sitehelpers/progress_line.h"

#include <algorithm>

#include "runtime/platform.h"
#include "sitehelpers/output.h"

namespace {

// The run's age before the line first appears, and the time between two drawings.
constexpr int64_t kQuietMilliseconds = 1000;
constexpr int64_t kRedrawMilliseconds = 250;
constexpr int kDefaultColumns = 80;

void toStandardError(const std::string& bytes) {
  platform::write_standard(platform::console_stream::error, bytes);
  platform::flush_standard(platform::console_stream::error);
}

}  // namespace

// The columns a code point takes: two for the wide characters of East Asian scripts and of
// emoji, none for combining marks, one for the rest.
int columnsOf(uint32_t point) {
  if ((point >= 0x0300 && point <= 0x036F) || (point >= 0x1AB0 && point <= 0x1AFF) ||
      (point >= 0x1DC0 && point <= 0x1DFF) || (point >= 0x20D0 && point <= 0x20FF) ||
      (point >= 0xFE20 && point <= 0xFE2F) || point == 0x200B)
    return 0;
  if ((point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0x303E) ||
      (point >= 0x3041 && point <= 0x33FF) || (point >= 0x3400 && point <= 0x4DBF) ||
      (point >= 0x4E00 && point <= 0x9FFF) || (point >= 0xA000 && point <= 0xA4CF) ||
      (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
      (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60) ||
      (point >= 0xFFE0 && point <= 0xFFE6) || (point >= 0x1F300 && point <= 0x1F64F) ||
      (point >= 0x1F900 && point <= 0x1F9FF) || (point >= 0x20000 && point <= 0x3FFFD))
    return 2;
  return 1;
}

std::string progressText(int64_t done, int64_t queued, std::string_view page, int columns) {
  std::string line = std::to_string(done) + " done, " + std::to_string(queued) + " queued: ";
  // One column stays free: a character in the last column makes some terminals wrap.
  const size_t limit = static_cast<size_t>((columns > 0 ? columns : kDefaultColumns) - 1);
  size_t used = line.size();
  if (used > limit) return line.substr(0, limit);
  // A tab would move the cursor by more than one column.
  std::string shown = shownOnTerminal(page, false);
  std::replace(shown.begin(), shown.end(), '\t', '?');
  for (size_t i = 0; i < shown.size();) {
    const auto [point, length] = utf8_decode(shown, i);
    const int width = columnsOf(point);
    if (used + static_cast<size_t>(width) > limit) break;
    line.append(shown, i, length);
    used += static_cast<size_t>(width);
    i += length;
  }
  return line;
}

size_t displayColumns(std::string_view line) {
  size_t columns = 0;
  for (size_t i = 0; i < line.size();) {
    auto [point, length] = utf8_decode(line, i);
    columns += length > 0 ? static_cast<size_t>(columnsOf(point)) : 1;
    i += length > 0 ? length : 1;
  }
  return columns;
}

ProgressLine::ProgressLine(Output& output)
    : output_(output),
      active_(platform::is_terminal(platform::console_stream::error)),
      output_on_terminal_(active_ && platform::is_terminal(platform::console_stream::output)) {
  if (!active_) return;
  start_ = platform::milliseconds();
  next_draw_ = start_ + kQuietMilliseconds + 1;
  output_.setProgressLine(this);
}

ProgressLine::~ProgressLine() {
  if (!active_) return;
  output_.setProgressLine(nullptr);
  if (shown_columns_ > 0) erase();
}

void ProgressLine::update(int64_t done, int64_t queued, const text& page) {
  if (!active_) return;
  const int64_t now = platform::milliseconds();
  if (now < next_draw_) return;
  next_draw_ = now + kRedrawMilliseconds;
  draw(progressText(done, queued, page.view(),
                    platform::terminal_columns(platform::console_stream::error)));
}

void ProgressLine::draw(const std::string& line) {
  // Report lines already printed come first on a shared screen.
  if (output_on_terminal_) platform::flush_standard(platform::console_stream::output);
  // Blanks cover what is left of a longer line drawn before, column for column.
  std::string bytes = "\r" + line;
  const size_t columns = displayColumns(line);
  if (shown_columns_ > columns) bytes.append(shown_columns_ - columns, ' ');
  toStandardError(bytes);
  shown_columns_ = columns;
}

void ProgressLine::erase() {
  toStandardError("\r" + std::string(shown_columns_, ' ') + "\r");
  shown_columns_ = 0;
}
