// A disk whose files live in memory (see runtime/disk.h), for in-process tests of the crawl, the
// report and the page step: fast, the same on every system, and able to show at the moment a
// test wants it what a real disk seldom shows, such as a page locked by another run or another
// program's save between a page's reading and its replacing.
//
//   memory_disk disk;
//   disk.put("site/index.html", "<head></head>\n");
//   const use_disk in_use(disk);  // files.h now reads and writes `disk`
//
// Paths are taken as written, "\" read as "/", with repeated "/" and the parts "." and ".."
// resolved by name; a name that does not begin with "/" is one of the current folder's (the
// tools' own command lines take an argument beginning with "/" for an option on Windows). A
// folder is there while it holds a file or once made. Names are matched exactly (no lookup without
// regard to letter case), and a file's modification time is a count of the writes so far.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/disk.h"

namespace testsupport {

class memory_disk : public disk {
 public:
  // Makes or replaces the file at `path` (a new file, as another program's save makes one), and
  // the folders above it.
  void put(std::string_view path, std::string_view bytes);
  void make_directory(std::string_view path);
  // The bytes of the file at `path`; none when there is no file there.
  std::optional<std::string> bytes_of(std::string_view path) const;
  // Every file's path, in byte order.
  std::vector<std::string> files() const;
  // The file at `path` may be read, but a write to it is refused ("Permission denied").
  void make_read_only(std::string_view path);
  // Another run of the suite holds the lock of the file at `path` as long as a lock is waited for.
  void lock_by_another_run(std::string_view path);
  // `act` runs once, when the held file at `path` is about to be replaced: between its reading
  // and its replacing, where another program may change it.
  void before_replacing(std::string_view path, std::function<void()> act);

  std::string resolve(std::string_view path) override;
  bool exists(std::string_view path) override;
  bool is_directory(std::string_view path) override;
  bool can_read(std::string_view path) override;
  bool identity(std::string_view path, std::string& identity, int64_t* size) override;
  bool modification_time(std::string_view path, int64_t& seconds) override;
  std::string real_directory(std::string_view path) override;
  platform::read_result read(std::string_view path, std::string& bytes, int64_t* modified,
                             std::string* why_not) override;
  bool write(std::string_view path, std::string_view bytes,
             platform::write_failure* failure) override;
  bool remove(std::string_view path) override;
  bool lock(std::string_view path, int seconds, std::unique_ptr<disk_lock>& lock) override;
  platform::read_result read_locked(disk_lock& lock, std::string& bytes, int64_t* modified,
                                    std::string* why_not) override;
  bool write_locked(disk_lock& lock, std::string_view bytes,
                    platform::write_failure* failure) override;
  std::unique_ptr<disk_listing> list(std::string_view path) override;

 private:
  struct file {
    std::string bytes;
    uint64_t id = 0;  // a new one for each new file, as a file system gives a new inode
    int64_t modified = 0;
  };

  // REQUIRES: mutex_ is held.
  bool holds_directory(const std::string& path) const;
  void store(const std::string& path, std::string_view bytes);

  mutable std::mutex mutex_;
  std::map<std::string, file> files_;
  std::set<std::string> directories_;
  std::set<std::string> read_only_;
  std::set<std::string> locked_by_another_;
  std::map<std::string, std::function<void()>> before_replacing_;
  uint64_t next_id_ = 1;
  int64_t writes_ = 0;
};

}  // namespace testsupport
