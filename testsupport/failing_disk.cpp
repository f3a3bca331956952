/*
 * Puts chosen failures in front of another disk. Reads and writes first look for a rule whose text
 * occurs in the path; a match produces the failure here, and otherwise the call goes to the disk
 * behind. Calls on a held file carry no path, so locking wraps the lock of the disk behind
 * together with the path, and the locked read and write unwrap it again.
 */
#include "testsupport/failing_disk.h"

#include <utility>

namespace testsupport {

namespace {

// What failing_disk keeps of a file it holds: the path, for the rules, and the disk behind's own.
class failing_lock : public disk_lock {
 public:
  failing_lock(std::string path, std::unique_ptr<disk_lock> behind)
      : path(std::move(path)), behind(std::move(behind)) {}
  const std::string path;
  // Owned here, so the lock of the disk behind lives exactly as long as this wrapper.
  const std::unique_ptr<disk_lock> behind;
};

}  // namespace

void failing_disk::fail_writes(std::string part, platform::write_failure failure) {
  std::lock_guard<std::mutex> guard(mutex_);
  writes_.push_back({std::move(part), std::move(failure)});
}

void failing_disk::fail_reads(std::string part, std::string reason) {
  std::lock_guard<std::mutex> guard(mutex_);
  reads_.push_back({std::move(part), std::move(reason)});
}

std::optional<platform::write_failure> failing_disk::write_failure_of(std::string_view path) const {
  std::lock_guard<std::mutex> guard(mutex_);
  // The earliest rule added wins when several match, and an empty part matches every path. The
  // result is a copy, so it stays valid once the mutex is released.
  for (const auto& rule : writes_)
    if (path.find(rule.part) != std::string_view::npos) return rule.rule;
  return std::nullopt;
}

std::optional<std::string> failing_disk::read_failure_of(std::string_view path) const {
  std::lock_guard<std::mutex> guard(mutex_);
  for (const auto& rule : reads_)
    if (path.find(rule.part) != std::string_view::npos) return rule.rule;
  return std::nullopt;
}

bool failing_disk::fail_write(std::string_view path, std::string_view bytes,
                              const platform::write_failure& failure,
                              platform::write_failure* given) {
  // Half is rounded down: of 5 new bytes, 2 are written. Without `damaged`, nothing reaches the
  // disk behind.
  if (failure.damaged) behind_.write(path, bytes.substr(0, bytes.size() / 2), nullptr);
  if (given) *given = failure;
  return false;
}

platform::read_result failing_disk::read(std::string_view path, std::string& bytes,
                                         int64_t* modified, std::string* why_not) {
  // On a failure, `bytes` and `modified` are left as the caller passed them.
  if (const std::optional<std::string> reason = read_failure_of(path)) {
    if (why_not) *why_not = *reason;
    return platform::read_result::unreadable;
  }
  return behind_.read(path, bytes, modified, why_not);
}

bool failing_disk::write(std::string_view path, std::string_view bytes,
                         platform::write_failure* failure) {
  if (const std::optional<platform::write_failure> failing = write_failure_of(path))
    return fail_write(path, bytes, *failing, failure);
  return behind_.write(path, bytes, failure);
}

bool failing_disk::lock(std::string_view path, int seconds, std::unique_ptr<disk_lock>& lock) {
  std::unique_ptr<disk_lock> behind;
  if (!behind_.lock(path, seconds, behind)) return false;
  // The disk behind may succeed without giving a lock; `lock` is then left untouched. Rules are
  // not looked up here but at each later read or write, so one added while the file is held still
  // applies.
  if (behind) lock = std::make_unique<failing_lock>(std::string(path), std::move(behind));
  return true;
}

platform::read_result failing_disk::read_locked(disk_lock& lock, std::string& bytes,
                                                int64_t* modified, std::string* why_not) {
  // The cast is unchecked: `lock` must come from this class's own `lock()`, not straight from the
  // disk behind.
  const failing_lock& held = static_cast<failing_lock&>(lock);
  if (const std::optional<std::string> reason = read_failure_of(held.path)) {
    if (why_not) *why_not = *reason;
    return platform::read_result::unreadable;
  }
  return behind_.read_locked(*held.behind, bytes, modified, why_not);
}

bool failing_disk::write_locked(disk_lock& lock, std::string_view bytes,
                                platform::write_failure* failure) {
  const failing_lock& held = static_cast<failing_lock&>(lock);
  if (const std::optional<platform::write_failure> failing = write_failure_of(held.path))
    return fail_write(held.path, bytes, *failing, failure);
  return behind_.write_locked(*held.behind, bytes, failure);
}

}  // namespace testsupport
