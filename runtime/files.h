// Files and directories: the only way the tools touch the disk.
//
// A file is read whole into an array of lines (array::load, load_lines) and written whole from
// one (array::save, atomically). Lines keep their line ends. A file that cannot be read gives an
// empty or unchanged result and prints nothing; the few operations that report a problem say so
// below. array::load, array::save and array::join are declared in array.h.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "array.h"
#include "dyn.h"
#include "text.h"

// The lines of `bytes`, cut as reading them with a 65,536-byte line buffer cuts them: each line
// keeps its line feed, a line longer than 65,535 bytes comes in several pieces (only the last one
// carries the line feed), no empty element follows a final line feed, and a NUL byte ends its
// element there (the rest of that piece is dropped).
array lines_from_bytes(std::string_view bytes);

// Calls fn(piece) for each line piece of `bytes`, cut as lines_from_bytes cuts them (a piece
// may still hold a NUL byte).
template <class Fn>
void for_each_line_piece(std::string_view bytes, Fn fn) {
  constexpr size_t kLinePiece = 65535;  // what one read of a 65,536-byte line buffer takes
  size_t pos = 0;
  while (pos < bytes.size()) {
    std::string_view rest = bytes.substr(pos, kLinePiece);
    size_t newline = rest.find('\n');
    std::string_view piece = newline == std::string_view::npos ? rest : rest.substr(0, newline + 1);
    fn(piece);
    pos += piece.size();
  }
}

// The lines of `bytes` as lines_from_bytes gives them, as views into `bytes` instead of copies:
// the same pieces, each ending at its first NUL byte, if any.
// REQUIRES: `bytes` outlives the views.
std::vector<std::string_view> line_views(std::string_view bytes);

// A new array of the file's lines; empty when the file cannot be read.
array load_lines(const char* path);

bool file_exists(const char* path);
// "dir", "file" (it can be opened for reading) or "unknow".
text file_kind(const char* path);
// Modification time in seconds since 1970; 0 and "Cannot open <path>" on standard error when the
// file cannot be opened.
int32_t file_time(const char* path);
// Day, month and year of `time` in the local time zone, in 11 characters: "dd-Mon-yyyy", the day
// padded with a space (" 5-May-1999"). `format` is not looked at (the tools pass "d-M-Y").
text date_text(const char* format, int64_t time);
// Removes the file at exactly `path`.
bool remove_file(const char* path);
text current_dir();

// The name under which an existing file is found: the path as written when it exists, otherwise
// each part matched without regard to letter case. A file that a tool reads and then rewrites is
// rewritten under this name, never under a name that differs from it only in letter case.
text existing_name(const char* path);
// An identity of the file that `path` leads to: two paths with equal identities lead to one file
// (through a hard or symbolic link, or a name found without regard to case). Empty when none.
text file_identity(const char* path);
// The real path of a folder (symbolic links, "." and ".." resolved); empty when it does not exist.
text real_folder(const char* path);
// The path of the running program, for finding the files it keeps beside itself: argument zero
// when it holds a folder, else the running executable's real path (started through PATH).
text program_path(const text& argument_zero);

namespace platform {
struct listing;
}

// One directory listing in progress, from dir_open to dir_close.
struct dir_handle {
  text path;                            // the directory
  platform::listing* search = nullptr;  // the system's listing, while one is open
  int32_t position = 0;                 // 0 before the first entry, then 1, 2, …; -1 at the end
  text current;                         // the entry last returned
};

// A handle for the directory at `path`; a dyn holding a null handle when it is not a directory.
dyn dir_open(const char* path);
// The next entry name, or the empty text once the listing has ended (and ever after).
text dir_next(const dyn& handle);
// Starts the listing over.
void dir_rewind(const dyn& handle);
// Ends the listing and frees the handle; prints "Unable to close directory" when there is none
// or the system fails to close it. REQUIRES: the handle is not used afterwards.
bool dir_close(const dyn& handle);
