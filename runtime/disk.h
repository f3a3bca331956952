// The disk behind files.h: every file service of the tools goes to the disk in use, which is the
// system's own (platform.h) unless a test puts another in its place for as long as a use_disk
// lives. testsupport/ holds an in-memory one and a failing one, so that the crawl, the report
// and the page step run in-process, fast, on both systems, on files that a test sets up and on a
// disk that fails on purpose.
//
// Each function means what its namesake in platform.h means, on this disk. Paths are byte
// strings; "\" reads as "/". Every function may be called from several threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/platform.h"

// What a disk keeps of a file that it holds for a tool, from reading it to replacing it (see
// platform::file_lock); each disk has its own kind.
class disk_lock {
 public:
  virtual ~disk_lock() = default;
};

// A directory listing in progress: the entries in the disk's own order, "." and ".." included.
class disk_listing {
 public:
  virtual ~disk_listing() = default;
  // The next entry name; false at the end.
  virtual bool next(std::string& name) = 0;
  // Ends the listing; false when the disk reports a failure.
  virtual bool close() = 0;
};

class disk {
 public:
  virtual ~disk() = default;

  virtual std::string resolve(std::string_view path) = 0;
  virtual bool exists(std::string_view path) = 0;
  virtual bool is_directory(std::string_view path) = 0;
  virtual bool can_read(std::string_view path) = 0;
  virtual bool identity(std::string_view path, std::string& identity, int64_t* size) = 0;
  virtual bool modification_time(std::string_view path, int64_t& seconds) = 0;
  virtual std::string real_directory(std::string_view path) = 0;
  virtual platform::read_result read(std::string_view path, std::string& bytes, int64_t* modified,
                                     std::string* why_not) = 0;
  virtual bool write(std::string_view path, std::string_view bytes,
                     platform::write_failure* failure) = 0;
  virtual bool remove(std::string_view path) = 0;
  // Takes hold of the file at `path` (lock_file): true with `lock` set when a file is held, true
  // with it null when there is none to hold, false when another run held it `seconds` long.
  virtual bool lock(std::string_view path, int seconds, std::unique_ptr<disk_lock>& lock) = 0;
  // REQUIRES: `lock` comes from this disk's lock.
  virtual platform::read_result read_locked(disk_lock& lock, std::string& bytes, int64_t* modified,
                                            std::string* why_not) = 0;
  // REQUIRES: `lock` comes from this disk's lock.
  virtual bool write_locked(disk_lock& lock, std::string_view bytes,
                            platform::write_failure* failure) = 0;
  // A listing of the directory at `path`; null when it cannot be opened.
  virtual std::unique_ptr<disk_listing> list(std::string_view path) = 0;
};

// The system's own disk.
disk& system_disk();
// The disk in use: the system's, unless a use_disk says otherwise.
disk& current_disk();

// Puts `replacement` in use until the object ends, then the disk that was in use before.
// REQUIRES: no other thread uses the disk while one is put in place or taken away.
class use_disk {
 public:
  explicit use_disk(disk& replacement);
  ~use_disk();
  use_disk(const use_disk&) = delete;
  use_disk& operator=(const use_disk&) = delete;

 private:
  disk* previous_;
};
