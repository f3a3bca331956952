// A disk in front of another (a memory_disk, or the system's) that fails the writes and reads
// a test names, as a full or failing disk would, so that a tool's handling of them is tested
// in-process on every system:
//
//   memory_disk files;
//   failing_disk disk(files);
//   disk.fail_writes("b.html", {"No space left on device"});
//   const use_disk in_use(disk);
//
// Every other call goes to the disk behind it unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/disk.h"

namespace testsupport {

class failing_disk : public disk {
 public:
  explicit failing_disk(disk& behind) : behind_(behind) {}

  // A write (whole, or of a held file) of a path that contains `part` fails with `failure`: the
  // file stays as it was, as after a full disk or a refused rename, unless `failure.damaged`,
  // when it is left holding the first half of the new bytes, as a write in place that failed part
  // way and could not put the old bytes back leaves it.
  void fail_writes(std::string part, platform::write_failure failure);
  // A read of a path that contains `part` fails: the file is there but cannot be read.
  void fail_reads(std::string part, std::string reason);

  std::string resolve(std::string_view path) override { return behind_.resolve(path); }
  bool exists(std::string_view path) override { return behind_.exists(path); }
  bool is_directory(std::string_view path) override { return behind_.is_directory(path); }
  bool can_read(std::string_view path) override { return behind_.can_read(path); }
  bool identity(std::string_view path, std::string& identity, int64_t* size) override {
    return behind_.identity(path, identity, size);
  }
  bool modification_time(std::string_view path, int64_t& seconds) override {
    return behind_.modification_time(path, seconds);
  }
  std::string real_directory(std::string_view path) override {
    return behind_.real_directory(path);
  }
  bool remove(std::string_view path) override { return behind_.remove(path); }
  std::unique_ptr<disk_listing> list(std::string_view path) override { return behind_.list(path); }
  platform::read_result read(std::string_view path, std::string& bytes, int64_t* modified,
                             std::string* why_not) override;
  bool write(std::string_view path, std::string_view bytes,
             platform::write_failure* failure) override;
  bool lock(std::string_view path, int seconds, std::unique_ptr<disk_lock>& lock) override;
  platform::read_result read_locked(disk_lock& lock, std::string& bytes, int64_t* modified,
                                    std::string* why_not) override;
  bool write_locked(disk_lock& lock, std::string_view bytes,
                    platform::write_failure* failure) override;

 private:
  template <class Rule>
  struct for_paths {
    std::string part;
    Rule rule;
  };
  // The failure of a write of `path`; none when it goes through.
  std::optional<platform::write_failure> write_failure_of(std::string_view path) const;
  // The reason why a read of `path` fails; none when it goes through.
  std::optional<std::string> read_failure_of(std::string_view path) const;
  // Fails a write of `path` as `failure` says. REQUIRES: `failure` is that of the path.
  bool fail_write(std::string_view path, std::string_view bytes,
                  const platform::write_failure& failure, platform::write_failure* given);

  disk& behind_;
  mutable std::mutex mutex_;
  std::vector<for_paths<platform::write_failure>> writes_;
  std::vector<for_paths<std::string>> reads_;
};

}  // namespace testsupport
