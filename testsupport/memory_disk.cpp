/*
 * Keeps a file tree in maps and sets keyed by normalised path and answers the disk interface from
 * them. Different spellings of a path meet in one key because plain() rewrites them before the
 * lookup. Contents enter through store(), shared by put() and write(), which gives the file a
 * fresh id; a lock remembers the id it saw, and write_locked() compares the two to notice a file
 * replaced in between. One non-recursive mutex guards the state, so the private helpers expect it
 * held, while the locked calls reach read() and write() only with it free.
 */
#include "testsupport/memory_disk.h"

#include <algorithm>
#include <utility>

#include "runtime/platform.h"

namespace testsupport {

namespace {

// The path with "/" between its parts, no empty or "." part, and each ".." part taking away the
// part before it.
std::string plain(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  // Ends the part collected so far. A ".." with nothing left to take away is kept in a relative
  // path and dropped in a rooted one: "a/../../b" becomes "../b", while "/../b" becomes "/b".
  const auto end_part = [&] {
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (path.empty() || (path[0] != '/' && path[0] != '\\')) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : path) {
    if (c == '/' || c == '\\')
      end_part();
    else
      part += c;
  }
  // The last part has no separator after it to end it.
  end_part();
  std::string result = !path.empty() && (path[0] == '/' || path[0] == '\\') ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) result += (i ? "/" : "") + parts[i];
  return result;
}

// The folder that holds the entry at `path` (plain), "" for the current one.
std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(std::string* why_not, const char* reason) {
  if (why_not) *why_not = reason;
  return false;
}

// Holds neither the mutex nor a mark in the disk, so destroying it releases nothing; it only
// records which file was seen under the path.
class memory_lock : public disk_lock {
 public:
  memory_lock(std::string path, uint64_t id) : path(std::move(path)), id(id) {}
  const std::string path;
  const uint64_t id;  // the file that was locked, and read
};

// Owns its names, so changes to the disk after list() do not show in a listing under way.
class memory_listing : public disk_listing {
 public:
  explicit memory_listing(std::vector<std::string> names) : names_(std::move(names)) {}
  bool next(std::string& name) override {
    if (next_ == names_.size()) return false;
    name = names_[next_++];
    return true;
  }
  bool close() override { return true; }

 private:
  std::vector<std::string> names_;
  size_t next_ = 0;
};

}  // namespace

// Skips the checks that write() makes: the folder need not exist, a read-only mark does not stop
// it, and even equal bytes give the file a new id.
void memory_disk::put(std::string_view path, std::string_view bytes) {
  std::lock_guard<std::mutex> guard(mutex_);
  store(plain(path), bytes);
}

void memory_disk::make_directory(std::string_view path) {
  std::lock_guard<std::mutex> guard(mutex_);
  // Records the folder and each one above it: "a/b/c" adds "a/b/c", "a/b" and "a". The "/" test is
  // needed to end the loop, since directory_of("/") is "/" again.
  for (std::string directory = plain(path); !directory.empty() && directory != "/";
       directory = directory_of(directory))
    directories_.insert(directory);
}

std::optional<std::string> memory_disk::bytes_of(std::string_view path) const {
  std::lock_guard<std::mutex> guard(mutex_);
  const auto found = files_.find(plain(path));
  if (found == files_.end()) return std::nullopt;
  return found->second.bytes;
}

std::vector<std::string> memory_disk::files() const {
  std::lock_guard<std::mutex> guard(mutex_);
  std::vector<std::string> paths;
  for (const auto& [path, file] : files_) paths.push_back(path);
  return paths;
}

void memory_disk::make_read_only(std::string_view path) {
  std::lock_guard<std::mutex> guard(mutex_);
  read_only_.insert(plain(path));
}

void memory_disk::lock_by_another_run(std::string_view path) {
  std::lock_guard<std::mutex> guard(mutex_);
  locked_by_another_.insert(plain(path));
}

void memory_disk::before_replacing(std::string_view path, std::function<void()> act) {
  std::lock_guard<std::mutex> guard(mutex_);
  before_replacing_[plain(path)] = std::move(act);
}

bool memory_disk::holds_directory(const std::string& path) const {
  if (path.empty() || path == "/" || directories_.count(path)) return true;
  const std::string inside = path + "/";
  // The map is sorted, so the first path not below "a/" is inside folder "a" if any is. The slash
  // in the prefix keeps a file "ab" from making "a" a folder.
  const auto after = files_.lower_bound(inside);
  return after != files_.end() && after->first.compare(0, inside.size(), inside) == 0;
}

void memory_disk::store(const std::string& path, std::string_view bytes) {
  file& stored = files_[path];
  stored.bytes = std::string(bytes);
  // Replacing a file also changes its id, which is what makes an earlier lock on it stale.
  stored.id = next_id_++;
  stored.modified = ++writes_;
}

std::string memory_disk::resolve(std::string_view path) {
  return std::string(path);
}

bool memory_disk::exists(std::string_view path) {
  std::lock_guard<std::mutex> guard(mutex_);
  const std::string name = plain(path);
  return files_.count(name) || holds_directory(name);
}

bool memory_disk::is_directory(std::string_view path) {
  std::lock_guard<std::mutex> guard(mutex_);
  return holds_directory(plain(path));
}

bool memory_disk::can_read(std::string_view path) {
  std::lock_guard<std::mutex> guard(mutex_);
  return files_.count(plain(path)) != 0;
}

bool memory_disk::identity(std::string_view path, std::string& identity, int64_t* size) {
  std::lock_guard<std::mutex> guard(mutex_);
  const std::string name = plain(path);
  const auto found = files_.find(name);
  if (found != files_.end()) {
    identity = "file " + std::to_string(found->second.id);
    if (size) *size = static_cast<int64_t>(found->second.bytes.size());
    return true;
  }
  if (!holds_directory(name)) return false;
  identity = "folder " + name;
  if (size) *size = 0;
  return true;
}

bool memory_disk::modification_time(std::string_view path, int64_t& seconds) {
  std::lock_guard<std::mutex> guard(mutex_);
  const auto found = files_.find(plain(path));
  if (found == files_.end()) return false;
  seconds = found->second.modified;
  return true;
}

std::string memory_disk::real_directory(std::string_view path) {
  std::lock_guard<std::mutex> guard(mutex_);
  const std::string name = plain(path);
  if (!holds_directory(name)) return std::string();
  if (name.starts_with("/")) return name;
  // Normalised again after joining, so that a leading ".." climbs out of the current folder:
  // "../x" in "/home/w" gives "/home/x".
  return plain(platform::current_directory() + "/" + name);
}

platform::read_result memory_disk::read(std::string_view path, std::string& bytes,
                                        int64_t* modified, std::string* why_not) {
  std::lock_guard<std::mutex> guard(mutex_);
  const std::string name = plain(path);
  const auto found = files_.find(name);
  if (found == files_.end()) {
    if (holds_directory(name)) {
      fail(why_not, "Is a directory");
      return platform::read_result::unreadable;
    }
    fail(why_not, "No such file or directory");
    return platform::read_result::missing;
  }
  bytes = found->second.bytes;
  if (modified) *modified = found->second.modified;
  return platform::read_result::read;
}

bool memory_disk::write(std::string_view path, std::string_view bytes,
                        platform::write_failure* failure) {
  std::lock_guard<std::mutex> guard(mutex_);
  // Cleared first, so a failure object used before does not carry its old reason into a success.
  if (failure) *failure = platform::write_failure();
  std::string* const why_not = failure ? &failure->reason : nullptr;
  const std::string name = plain(path);
  if (holds_directory(name)) return fail(why_not, "Is a directory");
  if (!holds_directory(directory_of(name))) return fail(why_not, "No such file or directory");
  if (read_only_.count(name)) return fail(why_not, "Permission denied");
  const auto found = files_.find(name);
  // Equal bytes count as written but keep the id and modification time, so a test can tell an
  // untouched file from a rewritten one. The read-only check comes earlier and refuses even these.
  if (found != files_.end() && found->second.bytes == bytes) return true;
  store(name, bytes);
  return true;
}

bool memory_disk::remove(std::string_view path) {
  std::lock_guard<std::mutex> guard(mutex_);
  return files_.erase(plain(path)) != 0;
}

bool memory_disk::lock(std::string_view path, int /*seconds*/, std::unique_ptr<disk_lock>& lock) {
  std::lock_guard<std::mutex> guard(mutex_);
  const std::string name = plain(path);
  if (locked_by_another_.count(name)) return false;
  const auto found = files_.find(name);
  // For a missing file the result is still true but `lock` is not set, so a caller must look at
  // the pointer before using it.
  if (found != files_.end()) lock = std::make_unique<memory_lock>(name, found->second.id);
  return true;
}

platform::read_result memory_disk::read_locked(disk_lock& lock, std::string& bytes,
                                               int64_t* modified, std::string* why_not) {
  // read() takes the mutex itself, so it must not be held here. The cast requires a lock made by
  // this class's lock().
  return read(static_cast<memory_lock&>(lock).path, bytes, modified, why_not);
}

bool memory_disk::write_locked(disk_lock& lock, std::string_view bytes,
                               platform::write_failure* failure) {
  const memory_lock& held = static_cast<memory_lock&>(lock);
  std::function<void()> act;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    const auto found = before_replacing_.find(held.path);
    if (found != before_replacing_.end()) {
      // Taken out and erased before it runs, so it runs once, and called below with the mutex free
      // because it may well call put(), which would otherwise deadlock.
      act = std::move(found->second);
      before_replacing_.erase(found);
    }
  }
  if (act) act();
  {
    std::lock_guard<std::mutex> guard(mutex_);
    const auto found = files_.find(held.path);
    // Checked after the action has run: if the lock saw id 3 and the action put a new file with id
    // 4, the write is refused and the new file stays. A removed file is refused too.
    if (found == files_.end() || found->second.id != held.id) {
      if (failure) *failure = platform::changed_during_the_run();
      return false;
    }
  }
  return write(held.path, bytes, failure);
}

std::unique_ptr<disk_listing> memory_disk::list(std::string_view path) {
  std::lock_guard<std::mutex> guard(mutex_);
  const std::string name = plain(path);
  if (!holds_directory(name)) return nullptr;
  const std::string inside = name.empty() ? "" : name == "/" ? "/" : name + "/";
  std::set<std::string> entries;
  // Cuts each path to its first part below the folder: under "site/", "site/a/b.html" gives "a".
  // Without a further slash the length runs past the end and substr stops there, giving the whole
  // file name. The set merges a folder met through several files.
  for (const auto& [file_path, file] : files_)
    if (file_path.compare(0, inside.size(), inside) == 0 && file_path.size() > inside.size())
      entries.insert(
          file_path.substr(inside.size(), file_path.find('/', inside.size()) - inside.size()));
  // Adds made folders that may hold no file. Deeper ones can be passed over because
  // make_directory() recorded their parents as well.
  for (const std::string& directory : directories_)
    if (directory.compare(0, inside.size(), inside) == 0 && directory.size() > inside.size() &&
        directory.find('/', inside.size()) == std::string::npos)
      entries.insert(directory.substr(inside.size()));
  std::vector<std::string> names = {".", ".."};
  names.insert(names.end(), entries.begin(), entries.end());
  return std::make_unique<memory_listing>(std::move(names));
}

}  // namespace testsupport
