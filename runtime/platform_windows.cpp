// The platform layer on Windows. Files are read and written as their bytes are, as on POSIX, so a
// page keeps its own line ends; the text files that a tool makes of its own lines get CR LF
// (text_file_bytes). The file system ignores letter case by itself, so names are used as given;
// resolve gives them the letters they have on disk.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "runtime/cpu_limits.h"
#include "runtime/pending_files.h"
#include "runtime/platform.h"
#include "runtime/platform_steps.h"
#include "runtime/platform_windows_names.h"

namespace platform {

namespace {

std::string as_given(std::string_view path) {
  return std::string(path);
}

DWORD attributes_of(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(system_path(path).c_str());
}

// Gives `why_not`, when there is one, the system's words for `error`; false.
bool failed(std::string* why_not, DWORD error) {
  if (why_not) *why_not = error_text(static_cast<int>(error));
  return false;
}

// Why a file that is there is no file on a disk (a device such as CON, or a pipe).
constexpr char kNoDiskFile[] = "Not a regular file";

// Opens a file for reading; only files on a disk, never a device such as CON or a pipe, which
// would make a reader wait. `error`, when given, receives the system's error code of a failure to
// open, or 0 when what was opened is no file on a disk.
HANDLE open_disk_file(const std::string& path, DWORD* error = nullptr) {
  if (error) *error = ERROR_FILE_NOT_FOUND;
  if (path.empty()) return INVALID_HANDLE_VALUE;
  HANDLE file =
      ::CreateFileW(system_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (error) *error = ::GetLastError();
  } else if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    if (error) *error = 0;
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// A file time (100-nanosecond steps since 1601) as seconds since 1970.
int64_t seconds_since_1970(const FILETIME& time) {
  const int64_t steps = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (steps - 116444736000000000) / 10000000;
}

bool write_all(HANDLE file, std::string_view bytes) {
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

// Reads the open file from where it stands to its end.
bool read_all(HANDLE file, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) return false;
    if (got == 0) return true;
    bytes.append(buffer, got);
  }
}

// The absolute form of `path`.
std::string full_path(const std::string& path) {
  const std::wstring name = wide_text(path);
  const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring buffer(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(name.c_str(), needed, buffer.data(), nullptr);
  return length > 0 && length < needed ? utf8_text(std::wstring_view(buffer.data(), length)) : path;
}

// The name that the file or folder at `path` has on disk, in its letters; empty when there is none.
// REQUIRES: `path` holds no wildcard ("*" or "?").
std::string name_on_disk(const std::string& path) {
  WIN32_FIND_DATAW entry;
  HANDLE search = ::FindFirstFileW(system_path(path).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  ::FindClose(search);
  return utf8_text(entry.cFileName);
}

// The file's own name, in the letter case it has on disk, in place of the last part of `path`:
// a rewrite through a lower-cased name keeps "News.HTML" as it is.
std::string with_name_on_disk(const std::string& path) {
  const std::string name = name_on_disk(path);
  if (name.empty()) return path;
  size_t separator = path.find_last_of("/\\");
  return path.substr(0, separator == std::string::npos ? 0 : separator + 1) + name;
}

// Where the parts of `path` that name files and folders begin: after a drive ("c:"), a share
// ("\\server\share"), the "\\?\" of a long path, or a first separator. A device ("\\.\CON")
// has none.
size_t first_named_part(std::string_view path) {
  const auto separator = [&](size_t at) {
    return at < path.size() && (path[at] == '\\' || path[at] == '/');
  };
  size_t at = 0;
  if (separator(0) && separator(1)) {
    if (path.size() >= 4 && path[2] == '.' && separator(3)) return path.size();
    if (path.size() < 4 || path[2] != '?' || !separator(3)) {
      const size_t server_end = path.find_first_of("/\\", 2);
      const size_t share_end = server_end == std::string_view::npos
                                   ? server_end
                                   : path.find_first_of("/\\", server_end + 1);
      return share_end == std::string_view::npos ? path.size() : share_end + 1;
    }
    at = 4;
  }
  if (path.size() >= at + 2 && path[at + 1] == ':') at += 2;
  return separator(at) ? at + 1 : at;
}

}  // namespace

// Without the line end, and the full stop, that the system gives its words.
std::string error_text(int code) {
  const DWORD error = static_cast<DWORD>(code);
  wchar_t buffer[512];
  DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, buffer, 512, nullptr);
  while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r' ||
                        buffer[length - 1] == L' ' || buffer[length - 1] == L'.'))
    --length;
  return length > 0 ? utf8_text(std::wstring_view(buffer, length))
                    : "Error " + std::to_string(error);
}

// The file system finds a name in any letters. Here each part is given the letters it has on disk,
// as a lookup in other letters gives them on POSIX, so that a page's address and the name that a
// tool shows are the file's own.
std::string resolve(std::string_view path) {
  std::string found(path);
  for (size_t start = first_named_part(path); start < found.size();) {
    size_t end = found.find_first_of("/\\", start);
    if (end == std::string::npos) end = found.size();
    const std::string_view part = std::string_view(found).substr(start, end - start);
    if (part.find_first_of("*?") != std::string_view::npos) break;
    if (!part.empty() && part != "." && part != "..") {
      const std::string name = name_on_disk(found.substr(0, end));
      if (name.empty()) break;  // the rest stays as written
      found.replace(start, end - start, name);
      end = start + name.size();
    }
    start = end + 1;
  }
  return found;
}

bool exists(std::string_view path) {
  return attributes_of(as_given(path)) != INVALID_FILE_ATTRIBUTES;
}

bool is_directory(std::string_view path) {
  DWORD attributes = attributes_of(as_given(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool can_read(std::string_view path) {
  HANDLE file = open_disk_file(as_given(path));
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

bool file_identity(std::string_view path, std::string& identity, int64_t* size) {
  const std::string real = as_given(path);
  if (real.empty()) return false;
  HANDLE file = ::CreateFileW(system_path(real).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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

bool keepers_of(std::string_view path, file_keepers& keepers) {
  if (attributes_of(as_given(path)) == INVALID_FILE_ATTRIBUTES) return false;
  keepers.owned_by_user_or_root = true;
  keepers.writable_by_others = false;
  return true;
}

// Found, the entry is named in the letters it has on disk, as a lookup in other letters finds it
// on POSIX: two names of one file in other letters lead to one place. It is never found only in
// other letters: the file system finds it under the name as written.
entry_found find_entry(std::string_view path) {
  entry_found entry;
  entry.path = as_given(path);
  entry.present = !entry.path.empty() && attributes_of(entry.path) != INVALID_FILE_ATTRIBUTES;
  if (entry.present) entry.path = with_name_on_disk(entry.path);
  return entry;
}

read_result read_file(std::string_view path, std::string& bytes, int64_t* modified,
                      std::string* why_not) {
  DWORD error = 0;
  HANDLE file = open_disk_file(as_given(path), &error);
  if (file == INVALID_HANDLE_VALUE) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME) {
      failed(why_not, error);
      return read_result::missing;
    }
    if (error == 0) {
      if (why_not) *why_not = kNoDiskFile;
    } else {
      failed(why_not, error);
    }
    return read_result::unreadable;
  }
  FILETIME written;
  std::string raw;
  const bool ok =
      (!modified || ::GetFileTime(file, nullptr, nullptr, &written)) && read_all(file, raw);
  if (!ok) failed(why_not, ::GetLastError());
  ::CloseHandle(file);
  if (!ok) return read_result::unreadable;
  bytes = std::move(raw);
  if (modified) *modified = seconds_since_1970(written);
  return read_result::read;
}

namespace {

// The temporary files being written under a name (pending_files.h) are removed by Ctrl-C,
// Ctrl-Break and the closing of the console before the program ends.
//
// Why the handler is safe: the system runs a console control handler on a thread of its own, so
// unlike a POSIX signal handler it interrupts no code and may wait. It first takes `creating` for
// itself, which waits until no thread is between naming a temporary file in a slot and making the
// file, and sets `ending`, after which no thread names or makes one. From then on no slot's name
// changes, every temporary file that exists is named in a slot in use, and each is open with
// FILE_SHARE_DELETE, so that the handler removes it even while its writer still writes it.
SRWLOCK creating = SRWLOCK_INIT;
bool ending = false;  // guarded by `creating`: the program ends, no temporary file is made

BOOL WINAPI remove_pending(DWORD /*event*/) {
  ::AcquireSRWLockExclusive(&creating);
  ending = true;
  ::ReleaseSRWLockExclusive(&creating);
  for (pending_slot& slot : pending_slots)
    if (slot.state.load() == 2) ::DeleteFileW(system_path(slot.name).c_str());
  // Not handled here: the next handler, in the end the system's own, ends the program.
  return FALSE;
}

// When this run began (init), as the file system dates files.
FILETIME run_began{};

// `path` without the "\\?\" in front that the system gives a long path (a share's "\\?\UNC\" as
// "\\").
std::string without_long_prefix(const std::string& path) {
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + path.substr(8);
  if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

// The path under which the system knows an open file, without the "\\?\" in front where a plain
// path says the same.
std::string final_path(HANDLE file) {
  const DWORD needed = ::GetFinalPathNameByHandleW(file, nullptr, 0, 0);
  if (needed == 0) return std::string();
  std::wstring buffer(needed, L'\0');
  const DWORD length = ::GetFinalPathNameByHandleW(file, buffer.data(), needed, 0);
  if (length == 0 || length >= needed) return std::string();
  const std::string path = utf8_text(std::wstring_view(buffer.data(), length));
  const std::string plain = without_long_prefix(path);
  return plain.size() < MAX_PATH ? plain : path;
}

// Whether the open file, of `size` bytes, holds exactly `bytes`; read in slices, so that the
// comparison costs no copy of a large file.
bool already_holds(HANDLE file, uint64_t size, std::string_view bytes) {
  if (size != bytes.size()) return false;
  std::string slice(1 << 16, '\0');
  size_t compared = 0;
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file, slice.data(), static_cast<DWORD>(slice.size()), &got, nullptr))
      return false;
    if (got == 0) break;
    if (compared + got > bytes.size() ||
        bytes.substr(compared, got) != std::string_view(slice.data(), got))
      return false;
    compared += got;
  }
  return compared == bytes.size();
}

// Gives the new file the old one's access list (DACL). Where it cannot be read or set (a file
// system without them, a user without the right) the write goes on: the new file keeps the list
// that it inherited from its folder, as a new file there would have.
void take_access_list(const std::string& old_path, const std::string& new_path) {
  const std::wstring old_name = system_path(old_path);
  DWORD size = 0;
  ::GetFileSecurityW(old_name.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  if (size == 0) return;
  std::vector<char> descriptor(size);
  if (!::GetFileSecurityW(old_name.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size,
                          &size))
    return;
  (void)::SetFileSecurityW(system_path(new_path).c_str(), DACL_SECURITY_INFORMATION,
                           descriptor.data());
}

// The attributes that a file's replacement takes over: the old file's, but those that only the
// system sets (folder, link, compressed, ...) and read-only, which is never replaced. Archive is
// set, as Windows sets it on every file written, so that a backup takes the new content.
DWORD attributes_taken_over(DWORD old_attributes) {
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY |
                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE;
  return (old_attributes & kept) | FILE_ATTRIBUTE_ARCHIVE;
}

bool set_attributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO information{};  // times of 0 are left as they are
  information.FileAttributes = attributes;
  return ::SetFileInformationByHandle(file, FileBasicInfo, &information, sizeof information) != 0;
}

bool set_length(HANDLE file, size_t size) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(size);
  return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

bool rewind(HANDLE file) {
  LARGE_INTEGER start{};
  return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != 0;
}

HANDLE handle_of(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// The system's code of the call that gave `succeeded`: 0 when it succeeded.
int error_of(bool succeeded) {
  if (succeeded) return 0;
  const DWORD error = ::GetLastError();
  return static_cast<int>(error != 0 ? error : ERROR_WRITE_FAULT);
}

// The path of the entry `name` of `dir`.
std::string entry_path(const folder& dir, const std::string& name) {
  return dir.path() + name;
}

// The facts of an open file; false when the system gives none.
bool facts_of(HANDLE file, entry_facts& facts) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file, &information)) return false;
  facts.present = true;
  const DWORD attributes = information.dwFileAttributes;
  facts.kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? entry_kind::link
               : (attributes & FILE_ATTRIBUTE_DIRECTORY)   ? entry_kind::directory
               : ::GetFileType(file) == FILE_TYPE_DISK     ? entry_kind::regular
                                                           : entry_kind::other;
  facts.device = information.dwVolumeSerialNumber;
  facts.index =
      (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  facts.size = static_cast<int64_t>((static_cast<uint64_t>(information.nFileSizeHigh) << 32) |
                                    information.nFileSizeLow);
  const int64_t steps = (static_cast<int64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
                        information.ftLastWriteTime.dwLowDateTime;
  facts.modified = seconds_since_1970(information.ftLastWriteTime);
  facts.modified_ns = (steps % 10000000) * 100;
  facts.attributes = attributes;
  return true;
}

// Opens the entry itself (a link is not followed), with `access` and `share`; a device is opened
// too, as what it is.
HANDLE open_entry_as(const folder& dir, const std::string& name, DWORD access, DWORD share) {
  return ::CreateFileW(system_path(entry_path(dir, name)).c_str(), access, share, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                       nullptr);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens the entry, still the file of `facts`, with `access` and `share`: INVALID_HANDLE_VALUE,
// with ERROR_FILE_INVALID as its error when it is another file by now.
HANDLE open_as(const folder& dir, const std::string& name, DWORD access, DWORD share,
               const entry_facts& facts) {
  HANDLE file = open_entry_as(dir, name, access, share);
  if (file == INVALID_HANDLE_VALUE) return file;
  entry_facts now;
  if (facts_of(file, now) && now.device == facts.device && now.index == facts.index) return file;
  ::CloseHandle(file);
  ::SetLastError(ERROR_FILE_INVALID);
  return INVALID_HANDLE_VALUE;
}

// A hidden name beside the target for its new content.
std::string temporary_name(const std::string& name) {
  return temporary_name_for(name, temporary_seed, temporary_letters());
}

}  // namespace

void init(process_kind kind) {
  static const bool began = (::GetSystemTimeAsFileTime(&run_began), true);
  (void)began;
  // Ctrl-C, Ctrl-Break and closing the console remove the pending temporary files.
  static const bool handler_installed =
      kind == process_kind::console_tool && ::SetConsoleCtrlHandler(remove_pending, TRUE) != 0;
  (void)handler_installed;
}

std::string text_file_bytes(std::string_view lines) {
  std::string bytes;
  bytes.reserve(lines.size() + lines.size() / 32);
  for (char c : lines) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

// Ctrl-C ends the program at once there (see remove_pending): no stop is ever pending.
bool stop_requested() {
  return false;
}

void end_if_stopped() {}

// The steps of platform_steps.h.

folder::~folder() {
  if (handle_ != -1) ::CloseHandle(handle_of(handle_));
}

folder::folder(folder&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)) {}

folder& folder::operator=(folder&& other) noexcept {
  if (this != &other) {
    if (handle_ != -1) ::CloseHandle(handle_of(handle_));
    handle_ = std::exchange(other.handle_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

write_place place_of_write(std::string_view path) {
  write_place place;
  std::string target = as_given(path);
  if (target.empty() || target.find_first_of("*?") != std::string::npos) {
    place.error = ERROR_INVALID_NAME;
    return place;
  }
  if (attributes_of(target) != INVALID_FILE_ATTRIBUTES) {
    // The file that a link leads to is replaced, under the name that it has on disk.
    HANDLE file = ::CreateFileW(system_path(target).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    std::string final;
    if (file != INVALID_HANDLE_VALUE) {
      final = final_path(file);
      if (!facts_of(file, place.file)) place.file.present = true;  // a device
      ::CloseHandle(file);
    } else {
      place.file.present = true;  // there, but it tells nothing
    }
    target = !final.empty() ? final : with_name_on_disk(full_path(target));
  }
  const size_t separator = target.find_last_of("/\\");
  place.folder = separator == std::string::npos ? "" : target.substr(0, separator + 1);
  place.name = separator == std::string::npos ? target : target.substr(separator + 1);
  if (place.name.empty()) place.error = ERROR_INVALID_NAME;
  return place;
}

int open_folder(const std::string& path, folder& opened) {
  // Shared for reading and writing but not for removal: the folder keeps its place, and its path
  // its meaning, while the lookups that start from it go on.
  HANDLE handle = ::CreateFileW(system_path(path.empty() ? "." : path).c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // A folder that is not there is a path not found, as a file made in it would say.
    const DWORD error = ::GetLastError();
    return static_cast<int>(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
  }
  opened = folder();
  opened.handle_ = reinterpret_cast<intptr_t>(handle);
  opened.path_ = path;
  return 0;
}

int look_at_entry(const folder& dir, const std::string& name, entry_facts& facts) {
  facts = entry_facts();
  // Asking for its attributes only, which no other program's sharing refuses.
  HANDLE file = open_entry_as(dir, name, FILE_READ_ATTRIBUTES, kShareAll);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0
                                                                          : static_cast<int>(error);
  }
  if (!facts_of(file, facts)) {  // a device, which tells nothing
    facts = entry_facts();
    facts.present = true;
  }
  ::CloseHandle(file);
  return 0;
}

int open_entry(const folder& dir, const std::string& name, intptr_t& handle, entry_facts& facts) {
  facts = entry_facts();
  HANDLE file = open_entry_as(dir, name, GENERIC_READ, kShareAll);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  if (!facts_of(file, facts)) facts.present = true;  // a device
  if (facts.kind == entry_kind::link) {
    ::CloseHandle(file);
    return ERROR_CANT_RESOLVE_FILENAME;
  }
  handle = reinterpret_cast<intptr_t>(file);
  return 0;
}

void close_entry(intptr_t handle) {
  ::CloseHandle(handle_of(handle));
}

// Windows takes no lock: two runs of the suite at once are not guarded against there.
int try_lock(intptr_t /*handle*/) {
  return 0;
}

bool lock_is_busy(int /*error*/) {
  return false;
}

void pause_briefly() {
  ::Sleep(5);
}

int read_open_entry(intptr_t& handle, const entry_facts& /*facts*/, std::string& bytes) {
  std::string raw;
  const int error = error_of(read_all(handle_of(handle), raw));
  ::CloseHandle(handle_of(std::exchange(handle, -1)));
  if (error == 0) bytes = std::move(raw);
  return error;
}

std::string refusal_to_replace(const folder& /*dir*/, const std::string& /*name*/,
                               const entry_facts& facts) {
  switch (facts.kind) {
    case entry_kind::regular:
      return (facts.attributes & FILE_ATTRIBUTE_READONLY)
                 ? error_text(static_cast<int>(ERROR_ACCESS_DENIED))
                 : std::string();
    case entry_kind::link:  // a link that could not be followed
      return error_text(static_cast<int>(ERROR_CANT_RESOLVE_FILENAME));
    case entry_kind::directory:
      return "Is a directory";
    case entry_kind::other:
      break;
  }
  return kNoDiskFile;
}

bool entry_holds(const folder& dir, const std::string& name, const entry_facts& facts,
                 std::string_view content) {
  HANDLE file = open_as(dir, name, GENERIC_READ, kShareAll, facts);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool holds = already_holds(file, static_cast<uint64_t>(facts.size), content);
  ::CloseHandle(file);
  return holds;
}

// The new file is hidden from the start, and named in `pending` before it exists.
int make_new_file(const folder& dir, const std::string& name, new_file& file,
                  pending_temporary& pending) {
  init();  // the console handler, before any temporary file is made
  file = new_file();
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = temporary_name(name);
    const std::string path = entry_path(dir, candidate);
    ::AcquireSRWLockShared(&creating);
    if (ending) {
      ::ReleaseSRWLockShared(&creating);
      return ERROR_OPERATION_ABORTED;
    }
    pending.hold(-1, path);
    HANDLE handle = ::CreateFileW(system_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    error = ::GetLastError();
    // A name that another file has is let go before the handler could remove that file.
    if (handle == INVALID_HANDLE_VALUE) pending.release();
    ::ReleaseSRWLockShared(&creating);
    if (handle != INVALID_HANDLE_VALUE) {
      file.handle = reinterpret_cast<intptr_t>(handle);
      file.name = candidate;
      return 0;
    }
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return static_cast<int>(error);
}

int write_new_file(const new_file& file, std::string_view content) {
  return error_of(write_all(handle_of(file.handle), content));
}

// The old file's access list where it can be taken, then its attributes; the new file stops
// being hidden unless the old one was.
int give_rights(const new_file& file, const folder& dir, const std::string& name,
                const entry_facts* old, intptr_t /*opened*/) {
  if (old) take_access_list(entry_path(dir, name), entry_path(dir, file.name));
  return error_of(
      set_attributes(handle_of(file.handle),
                     old ? attributes_taken_over(old->attributes) : FILE_ATTRIBUTE_ARCHIVE));
}

int name_new_file(new_file& /*file*/, const folder& /*dir*/, const std::string& /*name*/,
                  pending_temporary& /*pending*/) {
  return 0;  // it has its name from the start
}

int close_new_file(new_file& file) {
  return error_of(::CloseHandle(handle_of(std::exchange(file.handle, -1))) != 0);
}

bool folder_refuses_new_files(int error) {
  return error == static_cast<int>(ERROR_ACCESS_DENIED);
}

swap_result swap_entries(const folder& /*dir*/, const std::string& /*a*/, const std::string& /*b*/,
                         int& /*error*/) {
  return swap_result::unsupported;
}

int rename_entry(const folder& dir, const std::string& from, const std::string& to, bool replace) {
  const DWORD flags = (replace ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH;
  return error_of(::MoveFileExW(system_path(entry_path(dir, from)).c_str(),
                                system_path(entry_path(dir, to)).c_str(), flags) != 0);
}

int remove_entry(const folder& dir, const std::string& name) {
  return error_of(::DeleteFileW(system_path(entry_path(dir, name)).c_str()) != 0);
}

bool write_in_place(const folder& dir, const std::string& name, const entry_facts& old,
                    std::string_view content, write_failure* failure) {
  HANDLE file = open_as(dir, name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, old);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (failure && error == ERROR_FILE_INVALID) {
      *failure = changed_during_the_run();
    } else if (failure) {
      failure->reason = error_text(static_cast<int>(error));
    }
    return false;
  }
  int error = 0;
  const auto step = [&error](bool succeeded) {
    if (error == 0) error = error_of(succeeded);
    return succeeded;
  };
  std::string old_bytes;
  bool ok = step(read_all(file, old_bytes));
  if (ok && content.size() > old_bytes.size() && !step(set_length(file, content.size()))) {
    (void)set_length(file, old_bytes.size());  // what the reservation may have added
    ok = false;
  }
  if (ok) {
    ok = step(rewind(file)) && step(write_all(file, content)) &&
         step(set_length(file, content.size()));
    if (!ok) {
      const bool restored =
          rewind(file) && write_all(file, old_bytes) && set_length(file, old_bytes.size());
      if (!restored && failure) failure->damaged = true;
    }
  }
  ok = step(::CloseHandle(file) != 0) && ok;
  if (!ok && failure) failure->reason = error_text(error);
  return ok;
}

int list_entries(const folder& dir, std::vector<std::string>& names) {
  WIN32_FIND_DATAW entry;
  HANDLE search = ::FindFirstFileW(system_path(dir.path() + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  do names.push_back(utf8_text(entry.cFileName));
  while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return 0;
}

// Opened with no sharing at all, a file that a writer still has open is not opened.
void remove_if_leftover(const folder& dir, const std::string& name) {
  HANDLE file = open_entry_as(dir, name, DELETE | FILE_READ_ATTRIBUTES, 0);
  if (file == INVALID_HANDLE_VALUE) return;
  entry_facts facts;
  BY_HANDLE_FILE_INFORMATION information;
  const bool leftover = facts_of(file, facts) && facts.kind == entry_kind::regular &&
                        ::GetFileInformationByHandle(file, &information) &&
                        ::CompareFileTime(&information.ftLastWriteTime, &run_began) < 0;
  if (leftover) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    (void)::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
  }
  ::CloseHandle(file);
}

// In lower case and digits only, since the file system does not tell letter cases apart.
std::string_view temporary_letters() {
  return "abcdefghijklmnopqrstuvwxyz0123456789";
}

uint64_t temporary_seed() {
  return static_cast<uint64_t>(::GetCurrentProcessId()) * 0x9E3779B97F4A7C15u ^
         static_cast<uint64_t>(::GetTickCount64()) ^
         (static_cast<uint64_t>(::GetCurrentThreadId()) << 32);
}

bool remove_file(std::string_view path) {
  std::string real = as_given(path);
  return !real.empty() && ::DeleteFileW(system_path(real).c_str()) != 0;
}

bool modification_time(std::string_view path, int64_t& seconds) {
  HANDLE file = open_disk_file(as_given(path));
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME written;
  const bool ok = ::GetFileTime(file, nullptr, nullptr, &written) != 0;
  ::CloseHandle(file);
  if (ok) seconds = seconds_since_1970(written);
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
  const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return std::string();
  std::wstring buffer(needed, L'\0');
  const DWORD length = ::GetCurrentDirectoryW(needed, buffer.data());
  return length > 0 && length < needed ? utf8_text(std::wstring_view(buffer.data(), length))
                                       : std::string();
}

std::string home_directory() {
  const wchar_t* profile = ::_wgetenv(L"USERPROFILE");
  return profile ? utf8_text(profile) : "";
}

std::string fixed_log_path(std::string_view program_name) {
  return "c:\\" + std::string(program_name) + ".log";
}

// As the system names the open folder: links followed, each part in the letters it has on disk,
// with no separator at its end but a drive's ("c:\\"), and in its plain form however long it is,
// so that the real path of a folder begins those of the folders inside it.
std::string real_directory(std::string_view path) {
  const std::string folder = as_given(path.empty() ? "." : path);
  if (!is_directory(folder)) return std::string();
  HANDLE handle = ::CreateFileW(system_path(folder).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  std::string real;
  if (handle != INVALID_HANDLE_VALUE) {
    real = without_long_prefix(final_path(handle));
    ::CloseHandle(handle);
  }
  if (real.empty()) real = full_path(folder);
  while (real.size() > 3 && (real.back() == '\\' || real.back() == '/')) real.pop_back();
  return real;
}

std::string program_path(std::string_view argument_zero) {
  if (argument_zero.find_first_of("/\\") != std::string_view::npos)
    return std::string(argument_zero);
  // Started through PATH: the system knows where the executable is. The buffer grows until the
  // name fits, since a path may be longer than 260 characters.
  for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
    std::wstring buffer(size, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) break;
    if (length < size) return utf8_text(std::wstring_view(buffer.data(), length));
  }
  return std::string(argument_zero);
}

char** command_line(int& argc, char** argv) {
  // The C runtime's own argv holds the arguments in the ANSI code page; the system keeps the
  // command line in UTF-16, and splits it by the C runtime's rules.
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return argv;
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  arguments.clear();
  for (int i = 0; i < count; ++i) arguments.push_back(utf8_text(wide[i]));
  ::LocalFree(wide);
  pointers.clear();
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  argc = count;
  return pointers.data();
}

bool is_rooted(std::string_view name) {
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
  return drive || (!name.empty() && (name[0] == '/' || name[0] == '\\'));
}

bool is_option(std::string_view argument) {
  return !argument.empty() && (argument[0] == '-' || argument[0] == '/');
}

unsigned usable_cpus() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system)) return 1;
  return std::max(cpus_in_mask(&process, sizeof process), 1u);
}

int64_t milliseconds() {
  return static_cast<int64_t>(::GetTickCount64());
}

struct listing {
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW entry;
  bool pending = false;  // the entry that find-first returned has not been handed out yet
};

listing* listing_open(std::string_view path) {
  std::string pattern = as_given(path);
  if (pattern.empty() || (pattern.back() != '\\' && pattern.back() != '/')) pattern += '\\';
  pattern += '*';
  listing* list = new listing;
  list->search = ::FindFirstFileW(system_path(pattern).c_str(), &list->entry);
  if (list->search == INVALID_HANDLE_VALUE) {
    delete list;
    return nullptr;
  }
  list->pending = true;
  return list;
}

bool listing_next(listing* list, std::string& name) {
  if (!list) return false;
  if (!list->pending && !::FindNextFileW(list->search, &list->entry)) return false;
  list->pending = false;
  name = utf8_text(list->entry.cFileName);
  return true;
}

bool listing_close(listing* list) {
  if (!list) return false;
  bool ok = ::FindClose(list->search) != 0;
  delete list;
  return ok;
}

}  // namespace platform
