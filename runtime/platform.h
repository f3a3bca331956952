// The platform layer: every call to the operating system that the runtime makes goes through
// these functions. One source file per system implements them (platform_posix.cpp here); the
// rest of the suite never asks which system it runs on. The tools reach the disk only through
// files.h; outside the runtime, this layer is called only for what is no file: the console
// (write_standard, is_terminal, terminal_columns), how the system reads text (system_text), the
// clock (milliseconds), the command line (command_line, is_option) and the CPUs (usable_cpus).
//
// Every function may be called from several threads at once.
//
// Paths are byte strings. Every function that takes a path first reads "\" as "/". The functions
// that read (exists, is_directory, can_read, read_file, modification_time, listing_open) match
// each part of a path that does not exist as written against its directory without regard to
// ASCII letter case (see resolve), so that names the tools compare in lower case find the files.
// The functions that create, replace or remove a file (write_file, remove_file) use the name
// exactly as given: a file that differs only in letter case is never written or removed instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The kinds of program that set the process up: a console tool, or a program with a window,
// which INT, TERM and HUP end as they end any program, and whose memory is the toolkit's affair.
enum class process_kind { console_tool, window };

// Sets the process up, once, before it starts threads: reads the file-creation mask (which can
// only be read by setting it, so never while other threads create files); for a console tool also
// installs the handlers that stop it cleanly when it is interrupted (see stop_requested), ignores
// SIGPIPE (a closed pipe then fails the write instead of ending the program), and (with glibc)
// fixes the size from which freed buffers go back to the system. Each program's main calls it
// first; the functions below call it themselves, for a console tool, when no one did, for tests
// and other single-threaded callers.
void init(process_kind kind = process_kind::console_tool);

// The path under which the file system knows `path`: an exact match always wins; otherwise each
// part that does not exist as written is matched without regard to case against the entries of
// its directory (the first in byte order wins). A part that matches nothing stays as written.
// Directory listings used here are cached for the run. On Windows, whose file system finds a name
// in any letters, each part that exists is given the letters it has on disk.
std::string resolve(std::string_view path);

// Existence (files and directories alike).
bool exists(std::string_view path);
bool is_directory(std::string_view path);
// Whether the path can be opened for reading; never waits on a FIFO or a device.
bool can_read(std::string_view path);

// An identity of the file that `path` leads to (symbolic links followed, found as the reading
// functions find it): two paths of equal identities lead to one file. False when there is none.
// `size`, when given, receives the file's length in bytes.
bool file_identity(std::string_view path, std::string& identity, int64_t* size = nullptr);

// What stands at `path` itself, a symbolic link there not followed, found as the reading functions
// find it: whether anything does, the path under which it was found (in other letters, perhaps),
// whether its name (the last part of `path`) was found only in other letters, which a system that
// tells letter case apart finds under no other name (never on Windows, whose file system finds a
// name in any letters), and, for a symbolic link, the path it holds (empty for anything else, and
// on Windows, where the tools follow no link of their own).
struct entry_found {
  bool present = false;
  std::string path;
  bool in_other_letters = false;
  std::string link_target;
};
entry_found find_entry(std::string_view path);

// Who may change a file besides the system's administrator: whether its owner is the user this
// program runs as or root, and whether users other than its owner and its group may write it.
struct file_keepers {
  bool owned_by_user_or_root = false;
  bool writable_by_others = false;
};
// The keepers of the file at `path` (symbolic links followed, found as the reading functions find
// it). False when there is no file. On Windows, which has no such owner and bits, every file is
// the user's and no one else's to write.
bool keepers_of(std::string_view path, file_keepers& keepers);

// The system's words for one of its error codes (an errno value; on Windows a code that
// GetLastError gives), as the tools give them for a file not read or written.
std::string error_text(int code);

// What a read of a file came to: the file read whole, no file by that name, or a file there that
// could not be read (no right to read it, or no regular file).
enum class read_result { read, missing, unreadable };

// Reads a whole regular file into `bytes`. Anything but `read` leaves `bytes` untouched: a path
// that cannot be opened, or that is no regular file (a FIFO or a device would make a reader wait
// forever). When the read succeeds and `modified` is given, it receives the file's last
// modification time in seconds since 1970, read from the opened file as modification_time reads
// it. When it fails and `why_not` is given, it receives the system's reason.
read_result read_file(std::string_view path, std::string& bytes, int64_t* modified = nullptr,
                      std::string* why_not = nullptr);

// Why a file was not written: the system's reason, in its own words; whether a write in place
// failed part-way and could not put the old bytes back, leaving the file neither old nor new
// (`damaged`); and whether the file was left alone because its entry changed after it was read
// or looked at (`changed`: another program put another file, or a link, in its place).
struct write_failure {
  std::string reason;
  bool damaged = false;
  bool changed = false;
};

// The failure of a write that left its file alone because the file changed after it was read.
inline write_failure changed_during_the_run() {
  write_failure failure;
  failure.reason = "it changed during the run";
  failure.changed = true;
  return failure;
}

// Replaces the file at exactly `path` whole. When it holds these bytes already, it is left as it
// is (its inode, date and links). Otherwise the bytes go to a new file in the same directory
// (unnamed until just before the rename where the system allows it, else hidden), which takes
// the old one's owner and group where the user may set them, then exactly its rights: its access
// list when it has one, else none (not the one that the folder would give a new file), and all
// of its mode bits (on Windows its attributes and access list). It then takes the old file's
// place by a rename, but only if the entry still holds the file that was looked at: the folder
// is opened once and every name looked up from it. A symbolic link is followed, so the file it
// points to is replaced and the link stays. A file whose permission bits or access list make it
// read-only for this user (for root: no write bit for its owner) is never replaced, nor is
// anything but a regular file. Where the directory refuses a new file, the file is written in
// place, its new length reserved first so that a full disk leaves it as it was. After a first
// interrupt no new file is made (see stop_requested); a second one, or on Windows Ctrl-C,
// Ctrl-Break and the closing of the console, removes the temporary file before the program
// ends. False when the file does not hold the bytes, with why in `failure` when it is given; the
// file is then as it was, unless `failure->damaged`.
bool write_file(std::string_view path, std::string_view bytes, write_failure* failure = nullptr);

// The bytes of a text file that a tool makes of its own lines, which end with LF (a log, a link
// list, saved results): as they are, but on Windows, where text files end their lines with CR LF,
// with a CR before each LF. Pages and other files that a tool rewrites keep their own line ends.
std::string text_file_bytes(std::string_view lines);

// Removes the file at exactly `path`.
bool remove_file(std::string_view path);

// Whether an interrupt (INT, TERM or HUP, after init) asked the program to stop. From then on no
// new file is made (write_file fails), and the tools begin no new page; the writes under way end.
// A second interrupt ends the program at once. On Windows, Ctrl-C ends it at once.
bool stop_requested();
// Ends the program as the interrupt that asked it to stop would have ended it (standard output
// flushed first); returns when none did.
void end_if_stopped();

// A folder opened once, so that every entry of it that a lock or a replacement touches is looked
// up from it, never again through its path: a folder renamed, or a part of its path swapped for a
// link, cannot send a write elsewhere. (On Windows its entries are named by its path, and the
// open folder may not be renamed or removed meanwhile.) Closed when destroyed.
class folder {
 public:
  folder() = default;
  ~folder();
  folder(folder&& other) noexcept;
  folder& operator=(folder&& other) noexcept;
  folder(const folder&) = delete;
  folder& operator=(const folder&) = delete;

  intptr_t handle() const { return handle_; }
  // The path it was opened by: "" for the current folder, else ending with a separator.
  const std::string& path() const { return path_; }

 private:
  friend int open_folder(const std::string& path, folder& opened);
  intptr_t handle_ = -1;  // the system's handle of the open folder; -1 for none
  std::string path_;
};

// What one entry of a folder is, as the system tells it without following a link.
enum class entry_kind { regular, link, directory, other };
struct entry_facts {
  bool present = false;  // the rest is known
  entry_kind kind = entry_kind::other;
  // Two entries of equal device and index are one file.
  uint64_t device = 0;
  uint64_t index = 0;
  int64_t size = 0;
  int64_t modified = 0;     // last modification, in seconds since 1970
  int64_t modified_ns = 0;  // and the nanoseconds within that second
  // The rights, as each system keeps them: POSIX's mode bits, owner and group; Windows's
  // attributes.
  uint32_t mode = 0;
  uint32_t owner = 0;
  uint32_t group = 0;
  uint32_t attributes = 0;
};

// A page or target as a tool of this suite holds it from reading it to replacing it: the folder
// that holds it, opened once, its name there and what the file was, and an advisory lock on it,
// so that two tools of the suite at once give both their changes, one after the other. Editors
// and other programs do not ask for the lock (and on Windows none is taken), but the file is
// replaced only while its entry still holds the very file that was read. Released when destroyed.
class file_lock {
 public:
  file_lock() = default;
  ~file_lock();
  file_lock(const file_lock&) = delete;
  file_lock& operator=(const file_lock&) = delete;

  // Whether a file is held: false when there was no regular file to hold.
  bool held() const { return held_; }

 private:
  friend bool lock_file(std::string_view path, int seconds, file_lock& lock);
  friend read_result read_locked_file(file_lock& lock, std::string& bytes, int64_t* modified,
                                      std::string* why_not);
  friend bool write_locked_file(file_lock& lock, std::string_view bytes, write_failure* failure);
  bool held_ = false;
  intptr_t handle_ = -1;  // the open file that holds the lock, until it is read on Windows
  folder folder_;
  std::string name_;
  entry_facts file_;  // the file that was opened, locked and read
};

// Takes hold of the file at `path`, symbolic links followed, waiting up to `seconds` while
// another tool of the suite holds its lock; once it has the lock, it checks that the name still
// leads to the file it locked (the other tool may have replaced it) and else takes the new file.
// Holding it (so that no other run of the suite is writing it), it removes what killed runs left
// beside it: the hidden temporary files of that file's name, of the suite's own pattern, that are
// regular files last changed before this run began. True with the file held, or with none when
// there is no regular file to hold; false when another tool held it all that time.
bool lock_file(std::string_view path, int seconds, file_lock& lock);
// read_file of the file that `lock` holds, through the lock's own opening of it.
// REQUIRES: lock.held(), and the file is read once.
read_result read_locked_file(file_lock& lock, std::string& bytes, int64_t* modified = nullptr,
                             std::string* why_not = nullptr);
// write_file of the file that `lock` holds: only when its entry still holds the file that was
// read is it replaced; otherwise nothing is written and `failure->changed` says so.
// REQUIRES: lock.held().
bool write_locked_file(file_lock& lock, std::string_view bytes, write_failure* failure = nullptr);

// Last modification time in seconds since 1970, read from the opened file; false when it cannot
// be opened for reading.
bool modification_time(std::string_view path, int64_t& seconds);

// The calendar date of `time` (seconds since 1970) in the local time zone: the year, the month
// from 1 to 12 and the day of the month. False when the system cannot convert the time.
bool local_date(int64_t time, int& year, int& month, int& day);

std::string current_directory();

// The user's home directory: HOME when set and not empty, else the password database's entry for
// the user (on Windows USERPROFILE). Empty when neither gives one.
std::string home_directory();

// Where a program's fixed log file lives: the home directory followed by "/." and the name and
// ".log" (on Windows "c:\" and the name and ".log").
std::string fixed_log_path(std::string_view program_name);

// The real path of a directory (symbolic links, "." and ".." resolved, found as the reading
// functions find it), with no separator at its end but the root's ("/", on Windows "c:\");
// empty when it does not exist.
std::string real_directory(std::string_view path);

// The path of the running program, for finding the files it keeps beside itself: argument zero
// when it names a folder (it holds a "/"), else the running executable's real path, since a
// program started through PATH gets its bare name as argument zero.
std::string program_path(std::string_view argument_zero);

// The arguments of the command line, in place of main's `argc` and `argv`: those themselves
// here; on Windows the command line as the system holds it, in UTF-16, in UTF-8 (the C runtime's
// argv holds it in the ANSI code page, which loses every letter outside that page). The strings
// live as long as the program. Each program's main calls it once, first.
char** command_line(int& argc, char** argv);

// A path as the tools' messages show it: as it is here; on Windows with "\" between all of its
// parts, since a path made of a folder as Windows writes it and a name as a page links to it
// holds both ("c:\site\" and "guide/index.html"), and with the joint of the two ("\/") as one.
std::string shown_path(std::string_view path);

// What `bytes` spell as the system reads them, in a name or in text for a console: the bytes as
// they are here; on Windows, whose calls take UTF-16, the same characters in UTF-8, with the bytes
// that are no UTF-8 read in the ANSI code page (a name that a page in Windows-1252 links to).
std::string system_text(std::string_view bytes);

// Whether a name, used as it stands, is taken from the root of a file system rather than from the
// current folder: it begins with "/" or "\" (or, on Windows, with a drive such as "c:").
bool is_rooted(std::string_view name);

// Whether a command-line argument is an option: one that begins with "-" (an argument beginning
// with "/" is an absolute path here).
bool is_option(std::string_view argument);

// The standard streams: a tool's report and its messages.
enum class console_stream { output, error };

// Writes `bytes` to standard output or standard error, as std::fwrite does there (with its
// buffering and its error state, which std::ferror reads). On Windows, where a console would be
// written piece by piece and in the ANSI code page: on a console the text (UTF-8, and any bytes
// that are no UTF-8 in the ANSI code page, see the names) goes through the console's wide calls,
// in blocks, at least one every tenth of a second while writes come (standard error at once,
// after what standard output holds back); elsewhere, as in a text file, each LF is written as
// CR LF, unless `exact`: for output whose bytes are data, such as a diff that keeps each page's own
// line ends.
void write_standard(console_stream stream, std::string_view bytes, bool exact = false);

// Writes what write_standard holds back for the stream, then flushes it (std::fflush); false when
// that fails.
bool flush_standard(console_stream stream);

// Whether the stream is a terminal (on Windows a console) that a person watches.
bool is_terminal(console_stream stream);
// Whether the stream is a pipe (or socket) whose reading end is closed: the reader stopped
// reading, as `head` does once it has its lines, so that nothing more can be written to it.
bool is_closed_pipe(console_stream stream);

// The width in columns of the terminal that the stream is shown on; 0 when it is not known.
int terminal_columns(console_stream stream);

// How many CPUs this process may use, at least 1: those that its affinity mask allows
// (sched_getaffinity; on Windows the process's affinity mask), and on Linux no more than the CPU
// quota of its cgroup keeps busy (cgroup v2 "cpu.max", or v1's CFS quota), the strictest of its
// cgroup and of those above it.
unsigned usable_cpus();

// A steady clock in milliseconds, counted from an unspecified start; it never goes back.
int64_t milliseconds();

// A directory listing in progress: the entries in the system's own order, "." and ".." included.
struct listing;
// REQUIRES: `path` names a directory. Null when the directory cannot be opened.
listing* listing_open(std::string_view path);
// The next entry name; false at the end.
bool listing_next(listing* list, std::string& name);
// False when the system reports a failure.
bool listing_close(listing* list);

}  // namespace platform
