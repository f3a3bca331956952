// Files and directories: the only way the tools touch the disk, the disk in use (disk.h: the
// system's own, unless a test puts another in its place).
//
// A file is read whole into an array of lines (array::load, load_lines) and written whole from
// one (array::save, atomically). Lines keep their line ends. A file that cannot be read gives an
// empty or unchanged result and prints nothing; the few operations that report a problem say so
// below. array::load, array::save and array::join are declared in array.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/array.h"
#include "runtime/disk.h"
#include "runtime/dyn.h"
#include "runtime/platform.h"
#include "runtime/text.h"

// The lines of `bytes`, cut as reading them with a 65,536-byte line buffer cuts them: each line
// keeps its line feed, a line longer than 65,535 bytes comes in several pieces (only the last one
// carries the line feed), no empty element follows a final line feed, and a NUL byte ends its
// element there (the rest of that piece is dropped).
array lines_from_bytes(std::string_view bytes);

// The longest line piece: what one read of a 65,536-byte line buffer takes.
inline constexpr size_t line_piece_bytes = 65535;

// The lines of `bytes` one at a time, as lines_from_bytes gives them but as views into `bytes`:
// the same pieces, each ending at its first NUL byte, if any. Reading a page this way keeps
// nothing per line, which matters for a page of millions of short lines.
// REQUIRES: `bytes` outlives the reader and the lines it gives.
class line_reader {
 public:
  explicit line_reader(std::string_view bytes)
      : bytes_(bytes), cut_at_nul_(bytes.find('\0') != std::string_view::npos) {}

  // The next line, in `line`; false, with `line` unchanged, once every line has been given.
  bool next(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    const std::string_view rest = bytes_.substr(pos_, line_piece_bytes);
    const size_t newline = rest.find('\n');
    const std::string_view piece =
        newline == std::string_view::npos ? rest : rest.substr(0, newline + 1);
    pos_ += piece.size();
    // Most pages hold no NUL byte; only then is each piece searched for one.
    line = cut_at_nul_ ? piece.substr(0, piece.find('\0')) : piece;
    return true;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  bool cut_at_nul_;
};

// A new array of the file's lines; empty when the file cannot be read.
array load_lines(const char* path);
// The file's bytes, read whole; empty when the file cannot be read.
std::string load_bytes(const char* path);
// What a read came to (read, missing, unreadable), and why a write failed (see platform.h).
using read_result = platform::read_result;
using write_failure = platform::write_failure;
// Reads the whole regular file at `path` into `bytes`; anything but `read` leaves `bytes`
// untouched, with the system's reason in `why_not` when it is given. `modified`, when given,
// receives the file's modification time in seconds since 1970 when the read succeeds.
read_result read_bytes(const char* path, std::string& bytes, int64_t* modified = nullptr,
                       std::string* why_not = nullptr);
// Replaces the file at exactly `path` whole with `bytes`, atomically, as array::save does. False
// when the file does not hold the bytes, with why in `failure` when it is given (its `damaged`
// set when a write in place failed part-way and left the file neither old nor new).
bool save_bytes(const char* path, std::string_view bytes, write_failure* failure = nullptr);

bool file_exists(const char* path);

// A page as a tool of this suite holds it from reading it to replacing it (see
// platform::lock_file): locked against the suite's other runs, and replaced only while its entry
// still holds the file that was read. lock_page is false, after five seconds, when another run
// holds the page's lock; true with the page held, or with none when there is no regular file
// to hold.
class page_lock {
 public:
  bool held() const { return held_ != nullptr; }

 private:
  friend bool lock_page(const char* path, page_lock& lock);
  friend read_result read_locked_bytes(page_lock& lock, std::string& bytes, int64_t* modified,
                                       std::string* why_not);
  friend bool save_locked_bytes(page_lock& lock, std::string_view bytes, write_failure* failure);
  std::unique_ptr<disk_lock> held_;
};
bool lock_page(const char* path, page_lock& lock);
// read_bytes of the page that `lock` holds, through the lock's own opening of it.
// REQUIRES: lock.held(), and the page is read once.
read_result read_locked_bytes(page_lock& lock, std::string& bytes, int64_t* modified,
                              std::string* why_not);
// save_bytes of the page that `lock` holds: nothing is written, and `failure->changed` says so,
// when its entry no longer holds the file that was read (another program replaced it, or put a
// link in its place). REQUIRES: lock.held().
bool save_locked_bytes(page_lock& lock, std::string_view bytes, write_failure* failure = nullptr);
// "dir", "file" (it can be opened for reading) or "unknow".
text file_kind(const char* path);
// Modification time in seconds since 1970; 0 and "Cannot open <path>" on standard error when the
// file cannot be opened. That line is one of the tools' own messages, and comes from here by
// design: this is one of the few library functions that print on failure (see CONTRIBUTING.md).
int32_t file_time(const char* path);
// Day, month and year of `time` in the local time zone, in 11 characters: "dd-Mon-yyyy", the day
// padded with a space (" 5-May-1999"). `format` is not looked at (the tools pass "d-M-Y").
text date_text(const char* format, int64_t time);
// Removes the file at exactly `path`.
bool remove_file(const char* path);
// The current folder, whole, however long its path is; empty when the system cannot name it.
text current_dir();
// Whether a name, used as it stands, is taken from the root of a file system rather than from the
// current folder: it begins with "/" or "\" (or, on Windows, with a drive such as "c:").
bool is_rooted(const text& name);
// The name as a path from the root: as it stands when it is rooted, otherwise the whole current
// folder, "/" and the name. Nothing else is resolved.
text from_root(const text& name);

// A name from a settings file as the shell would take it: a leading "~/" taken from the home
// directory; any other name, and this one when no home directory is known, as written.
text from_home(const text& name);
// A path as the tools' messages show it: on Windows with "\" between all of its parts (see
// platform::shown_path), elsewhere as it is.
text shown_path(const text& path);

// Where a tool's log file is. With `logfile_setting`, the value of the settings file's key
// `logfile`: that name, a leading "~/" taken from the home directory as the shell would take it
// (any other name, and this one when no home directory is known, stays as written). Without one:
// the fixed log file of the program named `program_name`, the home directory followed by "/." and
// the name and ".log" (on Windows "c:\" and the name and ".log").
text log_file_path(std::string_view program_name,
                   const std::optional<text>& logfile_setting = std::nullopt);

// The name under which an existing file is found: the path as written when it exists, otherwise
// each part matched without regard to letter case (on Windows, whose file system finds a name in
// any letters, each part in the letters it has on disk). A file that a tool reads and then
// rewrites is rewritten under this name, never under a name that differs from it only in letter
// case.
text existing_name(const char* path);
// An identity of the file that `path` leads to: two paths with equal identities lead to one file
// (through a hard or symbolic link, or a name found without regard to case). Empty when none.
// `size`, when given, receives the file's length in bytes (0 when there is no file).
text file_identity(const char* path, int64_t* size = nullptr);
// Who may change the file at `path` (see platform::keepers_of); false when there is no file.
using file_keepers = platform::file_keepers;
bool keepers_of_file(const char* path, file_keepers& keepers);
// The real path of a folder (symbolic links, "." and ".." resolved); empty when it does not exist.
text real_dir(const char* path);
// What stands at `path` itself, a symbolic link there not followed (see platform::find_entry).
using entry_found = platform::entry_found;
entry_found find_entry(const char* path);
// The path of the running program, for finding the files it keeps beside itself: argument zero
// when it holds a folder, else the running executable's real path (started through PATH).
text program_path(const text& argument_zero);

// One directory listing in progress, from dir_open to dir_close.
struct dir_handle {
  text path;                             // the directory
  std::unique_ptr<disk_listing> search;  // the disk's listing, while one is open
  int32_t position = 0;                  // 0 before the first entry, then 1, 2, …; -1 at the end
  text current;                          // the entry last returned
  bool unreadable = false;               // the system refused to list the directory
};

// A handle for the directory at `path`; a dyn holding a null handle when it is not a directory.
dyn dir_open(const char* path);
// The next entry name, or the empty text once the listing has ended (and ever after).
text dir_next(const dyn& handle);
// Whether the listing ended because the system refused to list the directory (no right to read
// it), rather than at its last entry.
bool dir_unreadable(const dyn& handle);
// Starts the listing over.
void dir_rewind(const dyn& handle);
// Ends the listing and frees the handle; prints "Unable to close directory" when there is none
// or the system fails to close it (a message of the tools' own that comes from here by design).
// REQUIRES: the handle is not used afterwards.
bool dir_close(const dyn& handle);
