/*
 * Passes each disk operation on to the platform layer and keeps the pointer to the disk in use.
 * Callers reach that disk through current_disk; a use_disk swaps the pointer when it is built and
 * puts the old one back when it ends. Locks and listings are wrapped in objects whose lifetime the
 * caller controls through a unique_ptr.
 */
#include "runtime/disk.h"

#include <atomic>
#include <memory>
#include <string>

#include "runtime/platform.h"

namespace {

class system_lock : public disk_lock {
 public:
  platform::file_lock lock;
};

class system_listing : public disk_listing {
 public:
  explicit system_listing(platform::listing* listing) : listing_(listing) {}
  ~system_listing() override {
    if (listing_) platform::listing_close(listing_);
  }
  bool next(std::string& name) override { return platform::listing_next(listing_, name); }
  // The member is cleared before the listing is closed, so the destructor does not close it a
  // second time. Call next only before this, since it would pass on a null listing afterwards.
  bool close() override {
    platform::listing* listing = listing_;
    listing_ = nullptr;
    return platform::listing_close(listing);
  }

 private:
  platform::listing* listing_;
};

class the_system_disk final : public disk {
 public:
  std::string resolve(std::string_view path) override { return platform::resolve(path); }
  bool exists(std::string_view path) override { return platform::exists(path); }
  bool is_directory(std::string_view path) override { return platform::is_directory(path); }
  bool can_read(std::string_view path) override { return platform::can_read(path); }
  bool identity(std::string_view path, std::string& identity, int64_t* size) override {
    return platform::file_identity(path, identity, size);
  }
  bool modification_time(std::string_view path, int64_t& seconds) override {
    return platform::modification_time(path, seconds);
  }
  std::string real_directory(std::string_view path) override {
    return platform::real_directory(path);
  }
  platform::read_result read(std::string_view path, std::string& bytes, int64_t* modified,
                             std::string* why_not) override {
    return platform::read_file(path, bytes, modified, why_not);
  }
  bool write(std::string_view path, std::string_view bytes,
             platform::write_failure* failure) override {
    return platform::write_file(path, bytes, failure);
  }
  bool remove(std::string_view path) override { return platform::remove_file(path); }
  // `lock` is assigned only when a file is really held. In the other cases it keeps what the
  // caller passed in, so pass an empty pointer to be able to tell them apart.
  bool lock(std::string_view path, int seconds, std::unique_ptr<disk_lock>& lock) override {
    auto held = std::make_unique<system_lock>();
    if (!platform::lock_file(path, seconds, held->lock)) return false;
    if (held->lock.held()) lock = std::move(held);
    return true;
  }
  platform::read_result read_locked(disk_lock& lock, std::string& bytes, int64_t* modified,
                                    std::string* why_not) override {
    // The cast is unchecked: a lock made by another kind of disk would be read as the wrong type.
    return platform::read_locked_file(static_cast<system_lock&>(lock).lock, bytes, modified,
                                      why_not);
  }
  bool write_locked(disk_lock& lock, std::string_view bytes,
                    platform::write_failure* failure) override {
    return platform::write_locked_file(static_cast<system_lock&>(lock).lock, bytes, failure);
  }
  std::unique_ptr<disk_listing> list(std::string_view path) override {
    platform::listing* listing = platform::listing_open(path);
    if (!listing) return nullptr;
    return std::make_unique<system_listing>(listing);
  }
};

std::atomic<disk*>& disk_in_use() {
  // Set up on first use from system_disk(), so the pointer is valid even when no use_disk was ever
  // made.
  static std::atomic<disk*> in_use{&system_disk()};
  return in_use;
}

}  // namespace

disk& system_disk() {
  static the_system_disk the_disk;
  return the_disk;
}

disk& current_disk() {
  return *disk_in_use().load(std::memory_order_acquire);
}

// Each object remembers the disk it displaced, so nested ones must end in the reverse order of
// their making. The replacement is not owned and must outlive this object.
use_disk::use_disk(disk& replacement) : previous_(disk_in_use().exchange(&replacement)) {}

use_disk::~use_disk() {
  disk_in_use().store(previous_);
}
