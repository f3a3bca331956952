#include "progress_line.h"

#include <cstdio>

#include "output.h"
#include "platform.h"

namespace {

// The run's age before the line first appears, and the time between two drawings.
constexpr int64_t kQuietMilliseconds = 1000;
constexpr int64_t kRedrawMilliseconds = 250;
constexpr int kDefaultColumns = 80;

void toStandardError(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::string progressText(int64_t done, int64_t queued, std::string_view page, int columns) {
  std::string line = std::to_string(done) + " done, " + std::to_string(queued) + " queued: ";
  for (char c : page) {
    const auto byte = static_cast<unsigned char>(c);
    line += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  // One column stays free: a character in the last column makes some terminals wrap. A UTF-8
  // character takes at least as many bytes as columns, so a cut by bytes always fits.
  const size_t limit = static_cast<size_t>((columns > 0 ? columns : kDefaultColumns) - 1);
  if (line.size() > limit) {
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80) --cut;
    line.resize(cut);
  }
  return line;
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
  if (shown_length_ > 0) erase();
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
  if (output_on_terminal_) std::fflush(stdout);
  // Blanks cover what is left of a longer line drawn before.
  std::string bytes = "\r" + line;
  if (shown_length_ > line.size()) bytes.append(shown_length_ - line.size(), ' ');
  toStandardError(bytes);
  shown_length_ = line.size();
}

void ProgressLine::erase() {
  toStandardError("\r" + std::string(shown_length_, ' ') + "\r");
  shown_length_ = 0;
}
