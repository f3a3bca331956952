// The platform layer on Windows. Files are read and written in text mode: CR LF on disk, LF in
// memory. The file system ignores letter case by itself, so names are used as given.
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform.h"

namespace platform {

namespace {

std::string as_given(std::string_view path) {
  return std::string(path);
}

DWORD attributes_of(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(path.c_str());
}

// Opens a file for reading; only files on a disk, never a device such as CON or a pipe, which
// would make a reader wait.
HANDLE open_disk_file(const std::string& path) {
  if (path.empty()) return INVALID_HANDLE_VALUE;
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE && ::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// A file time (100-nanosecond steps since 1601) as seconds since 1970.
int64_t seconds_since_1970(const FILETIME& time) {
  const int64_t steps = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (steps - 116444736000000000) / 10000000;
}

// CR LF pairs become LF, as the C library's text mode reads them. A Ctrl-Z byte is kept: text
// mode would end the file there, and a page rewritten from such a read would lose its tail.
std::string from_text_mode(const std::string& bytes) {
  std::string result;
  result.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) result += bytes[i];
  return result;
}

std::string to_text_mode(std::string_view bytes) {
  std::string result;
  result.reserve(bytes.size() + bytes.size() / 32);
  for (char c : bytes) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

bool write_all(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

// Writes the file whole.
bool write_new(const std::string& path, const std::string& bytes, DWORD disposition) {
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = write_all(file, bytes);
  return ::CloseHandle(file) && ok;
}

// The absolute form of `path` (ReplaceFile under Wine takes no relative names).
std::string full_path(const std::string& path) {
  char buffer[MAX_PATH];
  DWORD length = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : path;
}

// The file's own name, in the letter case it has on disk, in place of the last part of `path`:
// a rewrite through a lower-cased name keeps "News.HTML" as it is.
std::string with_name_on_disk(const std::string& path) {
  WIN32_FIND_DATAA entry;
  HANDLE search = ::FindFirstFileA(path.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return path;
  ::FindClose(search);
  size_t separator = path.find_last_of("/\\");
  return path.substr(0, separator == std::string::npos ? 0 : separator + 1) + entry.cFileName;
}

}  // namespace

std::string resolve(std::string_view path) {
  return as_given(path);
}

bool exists(std::string_view path) {
  std::string real = resolve(path);
  return !real.empty() && ::_access(real.c_str(), 0) == 0;
}

bool is_directory(std::string_view path) {
  DWORD attributes = attributes_of(resolve(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool can_read(std::string_view path) {
  HANDLE file = open_disk_file(resolve(path));
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

bool file_identity(std::string_view path, std::string& identity, int64_t* size) {
  const std::string real = resolve(path);
  if (real.empty()) return false;
  HANDLE file =
      ::CreateFileA(real.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  const bool ok = ::GetFileInformationByHandle(file, &information) != 0;
  ::CloseHandle(file);
  if (!ok) return false;
  const uint64_t index =
      (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  identity = std::to_string(information.dwVolumeSerialNumber) + ":" + std::to_string(index);
  if (size)
    *size = static_cast<int64_t>((static_cast<uint64_t>(information.nFileSizeHigh) << 32) |
                                 information.nFileSizeLow);
  return true;
}

bool read_file(std::string_view path, std::string& bytes, int64_t* modified) {
  HANDLE file = open_disk_file(resolve(path));
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME written;
  if (modified && !::GetFileTime(file, nullptr, nullptr, &written)) {
    ::CloseHandle(file);
    return false;
  }
  std::string raw;
  char buffer[65536];
  DWORD got = 0;
  bool ok = true;
  for (;;) {
    if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    raw.append(buffer, got);
  }
  ::CloseHandle(file);
  if (!ok) return false;
  bytes = from_text_mode(raw);
  if (modified) *modified = seconds_since_1970(written);
  return true;
}

bool write_file(std::string_view path, std::string_view bytes, bool* damaged) {
  if (damaged) *damaged = false;
  std::string target = resolve(path);
  if (target.empty() || target.find_first_of("*?") != std::string::npos) return false;
  const std::string content = to_text_mode(bytes);
  DWORD attributes = attributes_of(target);
  const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
  // A directory is never replaced, and neither is a read-only file.
  if (replacing && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    return false;
  if (replacing) target = with_name_on_disk(full_path(target));

  size_t separator = target.find_last_of("/\\");
  std::string directory = separator == std::string::npos ? "." : target.substr(0, separator + 1);
  char temporary[MAX_PATH];
  if (::GetTempFileNameA(directory.c_str(), "hw", 0, temporary) == 0) {
    // Only a folder that refuses new files is written around; any other failure leaves the old
    // file as it is.
    if (::GetLastError() != ERROR_ACCESS_DENIED) return false;
    return write_new(target, content, CREATE_ALWAYS);
  }
  if (!write_new(temporary, content, TRUNCATE_EXISTING)) {
    ::DeleteFileA(temporary);
    return false;
  }
  // ReplaceFile keeps the old file's attributes and security; a new name is simply moved.
  const std::string replacement = full_path(temporary);
  bool ok = replacing ? ::ReplaceFileA(target.c_str(), replacement.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                      : ::MoveFileExA(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!ok) ::DeleteFileA(temporary);
  return ok;
}

bool remove_file(std::string_view path) {
  std::string real = resolve(path);
  return !real.empty() && ::_unlink(real.c_str()) == 0;
}

bool modification_time(std::string_view path, int64_t& seconds) {
  std::string real = resolve(path);
  if (real.empty()) return false;
  int fd = ::_open(real.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) return false;
  struct _stat64 status;
  bool ok = ::_fstat64(fd, &status) == 0;
  ::_close(fd);
  if (ok) seconds = static_cast<int64_t>(status.st_mtime);
  return ok;
}

bool local_date(int64_t time, int& year, int& month, int& day) {
  const __time64_t t = static_cast<__time64_t>(time);
  struct tm fields;
  if (::_localtime64_s(&fields, &t) != 0) return false;
  year = fields.tm_year + 1900;
  month = fields.tm_mon + 1;
  day = fields.tm_mday;
  return true;
}

std::string current_directory() {
  char buffer[MAX_PATH];
  return ::_getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string home_directory() {
  const char* profile = std::getenv("USERPROFILE");
  return profile ? profile : "";
}

std::string fixed_log_path(std::string_view program_name) {
  return "c:\\" + std::string(program_name) + ".log";
}

std::string real_directory(std::string_view path) {
  if (!is_directory(path)) return std::string();
  return full_path(resolve(path));
}

std::string program_path(std::string_view argument_zero) {
  if (argument_zero.find_first_of("/\\") != std::string_view::npos)
    return std::string(argument_zero);
  // Started through PATH: the system knows where the executable is.
  char buffer[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length)
                                              : std::string(argument_zero);
}

bool is_rooted(std::string_view name) {
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
  return drive || (!name.empty() && (name[0] == '/' || name[0] == '\\'));
}

bool is_option(std::string_view argument) {
  return !argument.empty() && (argument[0] == '-' || argument[0] == '/');
}

namespace {

HANDLE handle_of(console_stream stream) {
  return ::GetStdHandle(stream == console_stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

bool is_terminal(console_stream stream) {
  // A console answers GetConsoleMode; _isatty would also take the NUL device for a terminal.
  DWORD mode = 0;
  return ::GetConsoleMode(handle_of(stream), &mode) != 0;
}

int terminal_columns(console_stream stream) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(handle_of(stream), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

int64_t milliseconds() {
  return static_cast<int64_t>(::GetTickCount64());
}

struct listing {
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA entry;
  bool pending = false;  // the entry that find-first returned has not been handed out yet
};

listing* listing_open(std::string_view path) {
  std::string pattern = resolve(path);
  if (pattern.empty() || (pattern.back() != '\\' && pattern.back() != '/')) pattern += '\\';
  pattern += '*';
  listing* list = new listing;
  list->search = ::FindFirstFileA(pattern.c_str(), &list->entry);
  if (list->search == INVALID_HANDLE_VALUE) {
    delete list;
    return nullptr;
  }
  list->pending = true;
  return list;
}

bool listing_next(listing* list, std::string& name) {
  if (!list) return false;
  if (!list->pending && !::FindNextFileA(list->search, &list->entry)) return false;
  list->pending = false;
  name = list->entry.cFileName;
  return true;
}

bool listing_close(listing* list) {
  if (!list) return false;
  bool ok = ::FindClose(list->search) != 0;
  delete list;
  return ok;
}

}  // namespace platform
