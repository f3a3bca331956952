// The small steps that locking and replacing a file are made of, as each system takes them:
// platform_posix.cpp and platform_windows.cpp each supply them, and platform_replace.cpp writes
// the algorithms over them once, with their checks and their fall-backs. For the platform layer
// only.
//
// A step that can fail gives the system's error code (an errno value, on Windows a code that
// GetLastError gives), or 0 when it succeeded. An entry is named by the folder opened once and
// its name there, never by a path through which a link could lead elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/pending_files.h"
#include "runtime/platform.h"

namespace platform {

// Where a write to `path` goes: the folder and the name in it of the file that it replaces or
// makes, symbolic links followed (the link stays, and the file it points to is written), and
// what that file was when it was looked at.
struct write_place {
  std::string folder;  // "" for the current folder, else ending with a separator
  std::string name;
  entry_facts file;  // not present when there is none yet
  int error = 0;     // why the path gives no place
};
write_place place_of_write(std::string_view path);

// Opens the folder at `path` ("" for the current one) for looking up its entries.
int open_folder(const std::string& path, folder& opened);

// The facts of the entry `name` of `dir`, a link not followed; `facts.present` is false, with 0,
// when there is no such entry.
int look_at_entry(const folder& dir, const std::string& name, entry_facts& facts);

// Opens the entry for reading, without following a link and without waiting on a FIFO or a
// device: `handle`, and the facts of the file opened. An entry that is a link is not opened: an
// error, with `facts.kind` a link.
int open_entry(const folder& dir, const std::string& name, intptr_t& handle, entry_facts& facts);
void close_entry(intptr_t handle);
// Takes the suite's advisory lock of the open file without waiting (on Windows none is taken).
int try_lock(intptr_t handle);
// Whether a failed try_lock means that another holds the lock, so that waiting may help.
bool lock_is_busy(int error);
// Waits a few milliseconds, between two tries of a lock.
void pause_briefly();
// Reads the opened file of `facts` whole from its start, byte for byte. On Windows the handle is
// closed then (`handle` becomes -1): a file held open there could not be renamed over.
int read_open_entry(intptr_t& handle, const entry_facts& facts, std::string& bytes);

// Why the entry of `facts` cannot be replaced at all, in the system's words; empty when it may
// be: only a regular file that this user may write is replaced.
std::string refusal_to_replace(const folder& dir, const std::string& name,
                               const entry_facts& facts);
// Whether the entry, still the file of `facts`, holds exactly `content`.
bool entry_holds(const folder& dir, const std::string& name, const entry_facts& facts,
                 std::string_view content);

// The new file that takes an old one's place: open, and named in its folder once it has a name.
struct new_file {
  intptr_t handle = -1;
  bool unnamed = false;  // it has no name until name_new_file gives it one
  std::string name;      // its name in the folder, once it has one
};
// Makes the new file for the entry `name`: unnamed where the system allows it, else under a
// hidden temporary name (temporary_name_for), held in `pending` for the interrupt handlers.
// Once a stop was asked for, no new file is made.
int make_new_file(const folder& dir, const std::string& name, new_file& file,
                  pending_temporary& pending);
int write_new_file(const new_file& file, std::string_view content);
// Gives the new file the rights of `old`, the entry it replaces (owner and group where this user
// may set them, then exactly its access list or none, then all of its mode bits; on Windows its
// access list and attributes), or those of a new file when there is none. `opened` is the old
// file open for reading, where it is (else -1), which saves looking it up again.
int give_rights(const new_file& file, const folder& dir, const std::string& name,
                const entry_facts* old, intptr_t opened);
// Gives an unnamed new file a hidden temporary name beside the entry `name`.
int name_new_file(new_file& file, const folder& dir, const std::string& name,
                  pending_temporary& pending);
int close_new_file(new_file& file);
// Whether a failure to make a new file says that the folder takes none (its rights), so that the
// file is written in place instead.
bool folder_refuses_new_files(int error);

// Swaps the entries `a` and `b` of `dir` at once, where the system can.
enum class swap_result { swapped, unsupported, failed };
swap_result swap_entries(const folder& dir, const std::string& a, const std::string& b, int& error);
// Renames the entry `from` to `to`, over an entry there when `replace`, else failing when there
// is one (where the system can tell).
int rename_entry(const folder& dir, const std::string& from, const std::string& to, bool replace);
int remove_entry(const folder& dir, const std::string& name);
// Writes the entry, still the file of `old`, in place: its new length reserved first, so that a
// full disk fails before any byte of it has changed; a write that still fails part-way puts the
// old bytes back. False with why in `failure`: `changed` when the entry no longer holds `old`.
bool write_in_place(const folder& dir, const std::string& name, const entry_facts& old,
                    std::string_view content, write_failure* failure);

// The names of the folder's entries, for finding leftover temporary files.
int list_entries(const folder& dir, std::vector<std::string>& names);
// Removes the entry when it is a leftover temporary file of this suite: a regular file, no link,
// last changed before this run began, and (on Windows) open in no other program.
void remove_if_leftover(const folder& dir, const std::string& name);
// The letters of the random part of a hidden temporary name.
std::string_view temporary_letters();
// A seed for drawing hidden names: the process, the time and the thread.
uint64_t temporary_seed();

}  // namespace platform
