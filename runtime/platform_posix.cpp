// The platform layer on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "platform.h"

namespace platform {

namespace {

std::string with_slashes(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

// The names in each directory, sorted by bytes, read once per run and forgotten when the run
// itself adds or removes a file there. Keys are "" or a directory prefix ending with "/".
std::unordered_map<std::string, std::vector<std::string>>& listing_cache() {
  static std::unordered_map<std::string, std::vector<std::string>> cache;
  return cache;
}

const std::vector<std::string>& cached_entries(const std::string& directory) {
  auto& cache = listing_cache();
  auto found = cache.find(directory);
  if (found != cache.end()) return found->second;
  std::vector<std::string>& names = cache[directory];
  if (DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str())) {
    while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The entry of `directory` that matches `part` without regard to ASCII case, or `part` itself.
std::string match_part(const std::string& directory, const std::string& part) {
  for (const std::string& name : cached_entries(directory))
    if (name.size() == part.size() && ::strncasecmp(name.c_str(), part.c_str(), part.size()) == 0)
      return name;
  return part;
}

// A path as resolve gives it, with what an lstat of that very path found, so that a caller need
// not ask the system about it a second time.
struct found_path {
  std::string path;
  bool present = false;  // the lstat succeeded and `status` holds its answer
  struct stat status {};
};

bool lstat_of(const std::string& path, struct stat& status) {
  return ::lstat(path.c_str(), &status) == 0;
}

found_path look_up(std::string_view path) {
  found_path found;
  std::string exact = with_slashes(path);
  if (exact.empty()) return found;
  if (lstat_of(exact, found.status)) {
    found.path = std::move(exact);
    found.present = true;
    return found;
  }

  // Walk the path part by part; the prefix built so far always names an existing directory
  // until a part matches nothing, after which the rest stays as written (and cannot exist).
  std::string& result = found.path;
  size_t pos = 0;
  if (exact[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool found_so_far = true;
  bool whole_looked_at = false;  // the last lstat was of the whole result
  while (pos <= exact.size()) {
    size_t slash = exact.find('/', pos);
    size_t end = slash == std::string::npos ? exact.size() : slash;
    std::string part = exact.substr(pos, end - pos);
    whole_looked_at = false;
    if (found_so_far && !part.empty() && part != "." && part != "..") {
      if (!lstat_of(result + part, found.status)) {
        std::string matched = match_part(result, part);
        found_so_far = matched != part && lstat_of(result + matched, found.status);
        part = std::move(matched);
      }
      whole_looked_at = true;
    }
    result += part;
    if (slash == std::string::npos) break;
    result += '/';
    pos = slash + 1;
  }
  found.present = found_so_far && (whole_looked_at || lstat_of(result, found.status));
  return found;
}

int open_for_reading(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// The result of `act` (an open or an unlink: negative on failure) on the path that resolve
// gives, mostly without resolve's own lstat: a call that succeeds on the path as written shows
// that the path exists, and resolve keeps an existing path as it is.
template <typename Act>
int on_resolved(std::string_view path, Act act) {
  std::string exact = with_slashes(path);
  if (exact.empty()) return -1;
  int result = act(exact);
  if (result >= 0) return result;
  std::string real = resolve(exact);
  return real == exact ? result : act(real);
}

}  // namespace

std::string resolve(std::string_view path) {
  return look_up(path).path;
}

bool exists(std::string_view path) {
  found_path found = look_up(path);
  // A symbolic link exists only when what it points to does.
  return found.present &&
         (!S_ISLNK(found.status.st_mode) || ::access(found.path.c_str(), F_OK) == 0);
}

bool is_directory(std::string_view path) {
  found_path found = look_up(path);
  if (!found.present) return false;
  if (S_ISLNK(found.status.st_mode) && ::stat(found.path.c_str(), &found.status) != 0) return false;
  return S_ISDIR(found.status.st_mode);
}

bool can_read(std::string_view path) {
  int fd = on_resolved(path, open_for_reading);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool read_file(std::string_view path, std::string& bytes, int64_t* modified) {
  int fd = on_resolved(path, open_for_reading);
  if (fd < 0) return false;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return false;
  }
  // One byte more than the file holds: a read of a regular file that gives fewer bytes than asked
  // has met the end, so a file that has not grown is read whole by one read. A file that has
  // grown fills the buffer and is read on until a read gives nothing.
  const size_t expected = static_cast<size_t>(status.st_size);
  std::string content(expected + 1, '\0');
  size_t filled = 0;
  bool ok = true;
  for (;;) {
    if (filled == content.size())  // the file has grown while read
      content.resize(content.size() + std::max<size_t>(content.size(), 65536));
    const size_t asked = content.size() - filled;
    ssize_t n = ::read(fd, content.data() + filled, asked);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
    if (static_cast<size_t>(n) < asked && filled >= expected) break;
  }
  ::close(fd);
  if (!ok) return false;
  content.resize(filled);
  bytes = std::move(content);
  if (modified) *modified = static_cast<int64_t>(status.st_mtime);
  return true;
}

namespace {

// The file that a write to `found` must replace, with what a stat (which follows links) of it
// finds: symbolic links are followed to their target, also when that target does not exist yet,
// so that the write creates it and the link stays a link.
found_path write_target(found_path found) {
  // At most 40 links: the system's own limit on a chain of links.
  for (int hops = 0; hops < 40 && found.present && S_ISLNK(found.status.st_mode); ++hops) {
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlink(found.path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) break;
    target.resize(static_cast<size_t>(n));
    size_t slash = found.path.rfind('/');
    if (target[0] != '/' && slash != std::string::npos)
      target = found.path.substr(0, slash + 1) + target;
    found.path = std::move(target);
    found.present = lstat_of(found.path, found.status);
  }
  // A link that could not be followed here is left to the system to follow.
  if (found.present && S_ISLNK(found.status.st_mode))
    found.present = ::stat(found.path.c_str(), &found.status) == 0;
  return found;
}

bool write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool write_in_place(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes);
  return ::close(fd) == 0 && ok;
}

bool running_as_root() {
  static const bool root = ::geteuid() == 0;
  return root;
}

mode_t current_umask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Forgets the cached listings once the run itself has added or removed a file. Rewriting a file
// that exists changes no listing, so a crawl keeps its cache.
void forget_listings() {
  listing_cache().clear();
}

}  // namespace

bool write_file(std::string_view path, std::string_view bytes) {
  const found_path found = write_target(look_up(path));
  const std::string& target = found.path;
  if (target.empty()) return false;

  const bool replacing = found.present;
  const struct stat& old_status = found.status;
  if (replacing) {
    // A directory is never replaced, and neither is a file whose permissions forbid writing.
    if (!S_ISREG(old_status.st_mode) || ::access(target.c_str(), W_OK) != 0) return false;
  }

  size_t slash = target.rfind('/');
  std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = directory + "." + name + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    // Only a directory that refuses new files is written around; a full disk, a read-only file
    // system or any other failure leaves the old file as it is.
    if (errno != EACCES && errno != EPERM) return false;
    bool ok = write_in_place(target, bytes);
    if (!replacing) forget_listings();
    return ok;
  }

  mode_t mode = replacing ? (old_status.st_mode & 07777) : (0666 & ~current_umask());
  // The new copy takes the old one's place by a rename, so a reader, a killed run or a full disk
  // finds the old file or the new one whole. No fsync: on the usual file systems (ext4 by default,
  // btrfs) a rename over a file already makes the new data reach the disk first, and a sync per
  // file would make a crawl several times slower.
  bool ok = write_all(fd, bytes) && ::fchmod(fd, mode) == 0;
  if (ok && replacing && running_as_root())
    ok = ::fchown(fd, old_status.st_uid, old_status.st_gid) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  if (!replacing) forget_listings();
  return ok;
}

bool remove_file(std::string_view path) {
  bool ok = on_resolved(path, [](const std::string& real) { return ::unlink(real.c_str()); }) == 0;
  if (ok) forget_listings();
  return ok;
}

bool modification_time(std::string_view path, int64_t& seconds) {
  int fd = on_resolved(path, open_for_reading);
  if (fd < 0) return false;
  struct stat status;
  bool ok = ::fstat(fd, &status) == 0;
  ::close(fd);
  if (ok) seconds = static_cast<int64_t>(status.st_mtime);
  return ok;
}

bool local_date(int64_t time, int& year, int& month, int& day) {
  // The reentrant form: unlike localtime, it does not look at the zone file again on every call.
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm fields;
  if (!::localtime_r(&t, &fields)) return false;
  year = fields.tm_year + 1900;
  month = fields.tm_mon + 1;
  day = fields.tm_mday;
  return true;
}

std::string current_directory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string fixed_log_path(std::string_view program_name) {
  std::string home;
  const char* variable = std::getenv("HOME");
  if (variable && *variable) {
    home = variable;
  } else if (const passwd* entry = ::getpwuid(::getuid())) {
    home = entry->pw_dir ? entry->pw_dir : "";
  }
  return home + "/." + std::string(program_name) + ".log";
}

bool is_rooted(std::string_view name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\');
}

bool is_option(std::string_view argument) {
  return !argument.empty() && argument[0] == '-';
}

struct listing {
  DIR* dir;
};

listing* listing_open(std::string_view path) {
  std::string real = resolve(path);
  DIR* dir = ::opendir(real.empty() ? "." : real.c_str());
  return dir ? new listing{dir} : nullptr;
}

bool listing_next(listing* list, std::string& name) {
  if (!list) return false;
  dirent* entry = ::readdir(list->dir);
  if (!entry) return false;
  name = entry->d_name;
  return true;
}

bool listing_close(listing* list) {
  if (!list) return false;
  bool ok = ::closedir(list->dir) == 0;
  delete list;
  return ok;
}

}  // namespace platform
