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

bool path_exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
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

}  // namespace

std::string resolve(std::string_view path) {
  std::string exact = with_slashes(path);
  if (exact.empty() || path_exists(exact)) return exact;

  // Walk the path part by part; the prefix built so far always names an existing directory
  // until a part matches nothing, after which the rest stays as written.
  std::string result;
  size_t pos = 0;
  if (exact[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool found_so_far = true;
  while (pos <= exact.size()) {
    size_t slash = exact.find('/', pos);
    size_t end = slash == std::string::npos ? exact.size() : slash;
    std::string part = exact.substr(pos, end - pos);
    if (found_so_far && !part.empty() && part != "." && part != "..") {
      if (!path_exists(result + part)) {
        part = match_part(result, part);
        found_so_far = path_exists(result + part);
      }
    }
    result += part;
    if (slash == std::string::npos) break;
    result += '/';
    pos = slash + 1;
  }
  return result;
}

bool exists(std::string_view path) {
  std::string real = resolve(path);
  return !real.empty() && ::access(real.c_str(), F_OK) == 0;
}

bool is_directory(std::string_view path) {
  std::string real = resolve(path);
  struct stat status;
  return !real.empty() && ::stat(real.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool can_read(std::string_view path) {
  std::string real = resolve(path);
  if (real.empty()) return false;
  int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool read_file(std::string_view path, std::string& bytes) {
  std::string real = resolve(path);
  if (real.empty()) return false;
  int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string content;
  content.resize(static_cast<size_t>(status.st_size));
  size_t filled = 0;
  bool ok = true;
  // One large read, continued while the file still gives bytes (it may have grown).
  for (;;) {
    if (filled == content.size()) content.resize(content.size() + 65536);
    ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) return false;
  content.resize(filled);
  bytes = std::move(content);
  return true;
}

namespace {

// The file that a write to `path` must replace: symbolic links are followed to their target, also
// when that target does not exist yet, so that the write creates it and the link stays a link.
std::string write_target(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {  // the system's own limit on a chain of links
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) break;
    target.resize(static_cast<size_t>(n));
    size_t slash = current.rfind('/');
    if (target[0] != '/' && slash != std::string::npos)
      target = current.substr(0, slash + 1) + target;
    current = target;
  }
  return current;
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
  std::string target = write_target(resolve(path));
  if (target.empty()) return false;

  struct stat old_status;
  const bool replacing = ::stat(target.c_str(), &old_status) == 0;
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
  if (ok && replacing && ::geteuid() == 0)
    ok = ::fchown(fd, old_status.st_uid, old_status.st_gid) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  if (!replacing) forget_listings();
  return ok;
}

bool remove_file(std::string_view path) {
  std::string real = resolve(path);
  bool ok = !real.empty() && ::unlink(real.c_str()) == 0;
  if (ok) forget_listings();
  return ok;
}

bool modification_time(std::string_view path, int64_t& seconds) {
  std::string real = resolve(path);
  if (real.empty()) return false;
  int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  bool ok = ::fstat(fd, &status) == 0;
  ::close(fd);
  if (ok) seconds = static_cast<int64_t>(status.st_mtime);
  return ok;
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
