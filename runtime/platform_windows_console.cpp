// The standard streams on Windows. A console is written with the wide calls, so that text in
// UTF-8 shows as the console can show it whatever its code page, and in blocks: the C runtime
// writes a console piece by piece, and under Wine a run that printed the PostgreSQL manual's meta
// tags took minutes. Standard output and standard error that go anywhere else are written as text
// files are (CR LF), or exactly as given.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/platform.h"
#include "runtime/platform_windows_names.h"

namespace platform {

namespace {

// What a console shows is written once this much is held back, or this long after the last write.
constexpr size_t kBlockBytes = 1 << 16;
constexpr int64_t kBlockMilliseconds = 100;

std::FILE* file_of(console_stream stream) {
  return stream == console_stream::output ? stdout : stderr;
}

HANDLE handle_of(console_stream stream) {
  return ::GetStdHandle(stream == console_stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// Whether the stream is a console, which answers GetConsoleMode (_isatty would also take the NUL
// device for one); asked of the system once for each handle the stream has.
bool is_console(console_stream stream) {
  struct known {
    HANDLE handle = nullptr;
    bool console = false;
  };
  static thread_local known output, error;
  known& stream_known = stream == console_stream::output ? output : error;
  const HANDLE handle = handle_of(stream);
  if (handle != stream_known.handle) {
    DWORD mode = 0;
    stream_known = {handle, ::GetConsoleMode(handle, &mode) != 0};
  }
  return stream_known.console;
}

// The text held back for a console: one stream's at a time, so that the two show their lines in
// the order in which they were written.
struct held_text {
  SRWLOCK lock = SRWLOCK_INIT;
  console_stream stream = console_stream::output;
  std::string bytes;
  int64_t written_at = 0;
};

held_text& held() {
  static held_text text;
  return text;
}

// How many of the bytes at the end of `bytes` begin a UTF-8 character that the next write
// completes; they wait for it, so that a block never cuts a character in two.
size_t unfinished_character(std::string_view bytes) {
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const unsigned char byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// Writes `bytes` to the console of `stream` in UTF-16; where the console takes nothing (it went
// away), the bytes go to the C stream, whose error state then says what became of them.
void to_console(console_stream stream, std::string_view bytes) {
  const std::wstring text = wide_text(bytes);
  size_t done = 0;
  while (done < text.size()) {
    // The console takes a few thousand characters at a time.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 8192));
    DWORD written = 0;
    if (!::WriteConsoleW(handle_of(stream), text.data() + done, chunk, &written, nullptr) ||
        written == 0) {
      std::fwrite(bytes.data(), 1, bytes.size(), file_of(stream));
      return;
    }
    done += written;
  }
}

// Writes what is held back, but for a character that is not complete yet unless `all`.
// REQUIRES: the held text's lock is held.
void write_held(held_text& text, bool all) {
  const size_t keep = all ? 0 : unfinished_character(text.bytes);
  to_console(text.stream, std::string_view(text.bytes).substr(0, text.bytes.size() - keep));
  text.bytes.erase(0, text.bytes.size() - keep);
  text.written_at = milliseconds();
}

void write_all_held() {
  held_text& text = held();
  ::AcquireSRWLockExclusive(&text.lock);
  if (!text.bytes.empty()) write_held(text, true);
  ::ReleaseSRWLockExclusive(&text.lock);
}

void to_console_in_blocks(console_stream stream, std::string_view bytes) {
  // A program that ends without flushing still shows all it wrote.
  static const bool at_exit = std::atexit(write_all_held) == 0;
  (void)at_exit;
  held_text& text = held();
  ::AcquireSRWLockExclusive(&text.lock);
  if (text.stream != stream && !text.bytes.empty()) write_held(text, true);
  text.stream = stream;
  text.bytes.append(bytes);
  if (stream == console_stream::error || text.bytes.size() >= kBlockBytes ||
      milliseconds() - text.written_at >= kBlockMilliseconds)
    write_held(text, false);
  ::ReleaseSRWLockExclusive(&text.lock);
}

}  // namespace

bool is_terminal(console_stream stream) {
  return is_console(stream);
}

bool is_closed_pipe(console_stream stream) {
  const HANDLE handle = handle_of(stream);
  if (::GetFileType(handle) != FILE_TYPE_PIPE) return false;
  // A write of nothing fails on a pipe whose reader has closed it.
  DWORD written = 0;
  if (::WriteFile(handle, "", 0, &written, nullptr)) return false;
  const DWORD error = ::GetLastError();
  return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
}

int terminal_columns(console_stream stream) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(handle_of(stream), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

void write_standard(console_stream stream, std::string_view bytes, bool exact) {
  if (is_console(stream)) {
    to_console_in_blocks(stream, bytes);
    return;
  }
  std::FILE* file = file_of(stream);
  // The C runtime writes a device that is no console (NUL, a serial line) piece by piece, as a
  // console; it gets a buffer as a file has one.
  static const bool device_buffered = [] {
    if (::_isatty(::_fileno(stdout)) && !is_console(console_stream::output))
      std::setvbuf(stdout, nullptr, _IOFBF, kBlockBytes);
    return true;
  }();
  (void)device_buffered;
  if (!exact) {
    // The C runtime's stream is in text mode: it writes a CR before each LF, as text files have.
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    return;
  }
  std::fflush(file);
  const int mode = ::_setmode(::_fileno(file), _O_BINARY);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
  if (mode != -1) ::_setmode(::_fileno(file), mode);
}

bool flush_standard(console_stream stream) {
  held_text& text = held();
  ::AcquireSRWLockExclusive(&text.lock);
  if (text.stream == stream && !text.bytes.empty()) write_held(text, true);
  ::ReleaseSRWLockExclusive(&text.lock);
  return std::fflush(file_of(stream)) == 0;
}

}  // namespace platform
