// The platform layer on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "runtime/cpu_limits.h"
#include "runtime/pending_files.h"
#include "runtime/platform.h"
#include "runtime/write_permission.h"

namespace platform {

namespace {

std::string with_slashes(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

// The names of a directory by their lower-cased form, each for the first name in byte order that
// has it, so that a lookup without regard to case costs the same in a folder of any size.
using name_index = std::unordered_map<std::string, std::string>;

std::string lowered(std::string_view name) {
  std::string result(name);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// The index of each directory, read once per run and forgotten when the run itself adds or
// removes a file. Keys are "" or a directory prefix ending with "/". Guarded by listing_mutex().
std::unordered_map<std::string, name_index>& listing_cache() {
  static std::unordered_map<std::string, name_index> cache;
  return cache;
}

std::mutex& listing_mutex() {
  static std::mutex mutex;
  return mutex;
}

// REQUIRES: listing_mutex() is held.
const name_index& cached_index(const std::string& directory) {
  auto& cache = listing_cache();
  auto found = cache.find(directory);
  if (found != cache.end()) return found->second;
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str())) {
    while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  name_index& index = cache[directory];
  index.reserve(names.size());
  for (std::string& name : names) index.try_emplace(lowered(name), std::move(name));
  return index;
}

// The entry of `directory` that matches `part` without regard to ASCII case, or `part` itself.
std::string match_part(const std::string& directory, const std::string& part) {
  std::lock_guard<std::mutex> lock(listing_mutex());
  const name_index& index = cached_index(directory);
  auto found = index.find(lowered(part));
  return found == index.end() ? part : found->second;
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

// The system's words for an errno value. glibc's strerror_r gives its text back, POSIX's fills the
// buffer; either is safe on any thread, unlike strerror.
[[maybe_unused]] const char* reason_text(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* reason_text(const char* result, const char* /*buffer*/) {
  return result;
}

// Gives `why_not`, when there is one, the system's words for `error`; false.
bool failed(std::string* why_not, int error) {
  if (why_not) *why_not = error_text(error);
  return false;
}

// Why a file that is there is not read or written whole, as the system would word it: a folder,
// or anything else that is no regular file (a FIFO or a device would make a reader wait).
std::string no_regular_file(const struct stat& status) {
  return S_ISDIR(status.st_mode) ? error_text(EISDIR) : "Not a regular file";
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

std::string error_text(int code) {
  char buffer[256] = "";
  return reason_text(::strerror_r(code, buffer, sizeof buffer), buffer);
}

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

bool file_identity(std::string_view path, std::string& identity, int64_t* size) {
  struct stat status;
  const std::string exact = with_slashes(path);
  if (exact.empty()) return false;
  if (::stat(exact.c_str(), &status) != 0) {
    const std::string real = resolve(exact);
    if (real == exact || ::stat(real.c_str(), &status) != 0) return false;
  }
  identity = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  if (size) *size = static_cast<int64_t>(status.st_size);
  return true;
}

namespace {

// Reads the regular file open as `fd`, from its start, of `expected` bytes when it was looked at.
bool read_open_file(int fd, size_t expected, std::string& bytes) {
  // One byte more than the file holds: a read of a regular file that gives fewer bytes than asked
  // has met the end, so a file that has not grown is read whole by one read. A file that has
  // grown fills the buffer and is read on until a read gives nothing.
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
  if (!ok) return false;
  content.resize(filled);
  bytes = std::move(content);
  return true;
}

}  // namespace

read_result read_file(std::string_view path, std::string& bytes, int64_t* modified,
                      std::string* why_not) {
  int fd = on_resolved(path, open_for_reading);
  if (fd < 0) {
    const int error = errno;
    failed(why_not, error);
    // A name that leads nowhere, through a dangling link or a loop of links too, names no file.
    const bool missing = error == ENOENT || error == ENOTDIR || error == ELOOP;
    return missing ? read_result::missing : read_result::unreadable;
  }
  struct stat status;
  std::string reason;
  if (::fstat(fd, &status) != 0)
    reason = error_text(errno);
  else if (!S_ISREG(status.st_mode))
    reason = no_regular_file(status);
  else if (!read_open_file(fd, static_cast<size_t>(status.st_size), bytes))
    reason = error_text(errno);
  ::close(fd);
  if (!reason.empty()) {
    if (why_not) *why_not = std::move(reason);
    return read_result::unreadable;
  }
  if (modified) *modified = static_cast<int64_t>(status.st_mtime);
  return read_result::read;
}

read_result read_locked_file(const file_lock& lock, std::string& bytes, int64_t* modified,
                             std::string* why_not) {
  assert(lock.held());
  if (!read_open_file(static_cast<int>(lock.handle_), static_cast<size_t>(lock.size_), bytes)) {
    failed(why_not, errno);
    return read_result::unreadable;
  }
  if (modified) *modified = lock.modified_;
  return read_result::read;
}

namespace {

// The path exactly as given (no letter-case lookup), with what an lstat of it finds.
found_path look_up_as_given(std::string_view path) {
  found_path found;
  found.path = with_slashes(path);
  found.present = !found.path.empty() && lstat_of(found.path, found.status);
  return found;
}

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

// Reads up to `size` bytes from the start of the file, until the end; false on a read error.
bool read_start(int fd, size_t size, std::string& bytes) {
  bytes.resize(size);
  size_t filled = 0;
  while (filled < size) {
    ssize_t n = ::pread(fd, bytes.data() + filled, size - filled, static_cast<off_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  bytes.resize(filled);
  return true;
}

bool running_as_root() {
  static const bool root = ::geteuid() == 0;
  return root;
}

bool in_my_groups(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = ::getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// How this user stands to the file, for the rule of write_permission.h.
writer_class writer_of(const struct stat& status) {
  if (running_as_root()) return writer_class::root;
  if (status.st_uid == ::geteuid()) return writer_class::owner;
  return in_my_groups(status.st_gid) ? writer_class::group_member : writer_class::other;
}

// Whether this user may write the file at `path`: its permission bits, and, for a user other than
// root, the system's own answer too, which also reads the file's access list (an entry of the list
// may refuse a user whom the bits let in).
bool may_write(const std::string& path, const struct stat& status) {
  if (!bits_allow_writing(status.st_mode, writer_of(status))) return false;
  return running_as_root() || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The name under which Linux file systems keep a file's access list.
constexpr char kAccessList[] = "system.posix_acl_access";

// Gives the file open as `fd` the access list of the file at `from`, where it has one. True when
// there is none to copy (or the file system keeps none).
bool copy_access_list(const std::string& from, int fd) {
  const ssize_t size = ::getxattr(from.c_str(), kAccessList, nullptr, 0);
  if (size < 0) return errno == ENODATA || errno == ENOTSUP;
  std::string list(static_cast<size_t>(size), '\0');
  const ssize_t got = ::getxattr(from.c_str(), kAccessList, list.data(), list.size());
  if (got < 0) return false;
  return ::fsetxattr(fd, kAccessList, list.data(), static_cast<size_t>(got), 0) == 0;
}

// Whether the regular file at `path`, of `status`, holds exactly `bytes`; read in slices, so that
// the comparison costs no copy of a large file.
bool already_holds(const std::string& path, const struct stat& status, std::string_view bytes) {
  if (static_cast<size_t>(status.st_size) != bytes.size()) return false;
  const int fd = open_for_reading(path);
  if (fd < 0) return false;
  constexpr size_t kSlice = 1 << 16;
  std::string slice(kSlice, '\0');
  size_t compared = 0;
  bool same = true;
  while (same) {
    ssize_t n = ::read(fd, slice.data(), kSlice);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const size_t got = static_cast<size_t>(n);
    same = compared + got <= bytes.size() &&
           bytes.substr(compared, got) == std::string_view(slice.data(), got);
    compared += got;
  }
  ::close(fd);
  return same && compared == bytes.size();
}

// The file-creation mask, read once by init.
mode_t process_umask = 0;

mode_t current_umask() {
  init();
  return process_umask;
}

// Forgets the cached listings once the run itself has added or removed a file. Rewriting a file
// that exists changes no listing, so a crawl keeps its cache.
void forget_listings() {
  std::lock_guard<std::mutex> lock(listing_mutex());
  listing_cache().clear();
}

// The interrupt (INT, TERM or HUP) that asked the program to stop; 0 while none has. Lock-free, so
// that the handler may set it and every thread read it.
std::atomic<int> stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The first INT, TERM or HUP asks for a clean stop: no new page is begun and no new file made, the
// writes under way end, and then the program ends as the signal would have ended it
// (end_if_stopped). A second one ends it at once, after removing the temporary files being written
// under a name (pending_files.h); the handler reads only slots in use, so it is safe whenever the
// signal comes, on whichever thread.
extern "C" void stop_on_signal(int signal) {
  int none = 0;
  if (stop_signal.compare_exchange_strong(none, signal)) return;
  for (pending_slot& slot : pending_slots)
    if (slot.state.load() == 2) ::unlink(slot.name);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Installs the handler for the signals whose action is still the default: a signal that the
// user's shell ignores (nohup) stays ignored.
void install_cleanup_handler() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = stop_on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

std::string text_file_bytes(std::string_view lines) {
  return std::string(lines);
}

bool stop_requested() {
  return stop_signal.load() != 0;
}

void end_if_stopped() {
  const int signal = stop_signal.load();
  if (signal == 0) return;
  std::fflush(stdout);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void init(process_kind kind) {
  static std::once_flag once;
  std::call_once(once, [kind] {
    process_umask = ::umask(0);
    ::umask(process_umask);
    if (kind == process_kind::window) return;
    install_cleanup_handler();
    // A reader that goes away (headwriter ... | head) makes writes to standard output fail
    // instead of killing the program in the middle of a page: the run ends its writes, and the
    // lost output makes its status 2 (see checkedOutput).
    ::signal(SIGPIPE, SIG_IGN);
#if defined(__GLIBC__)
    // The tools hold a page's bytes in a few large buffers and free them before the next page.
    // The C library raises its threshold for giving such buffers their own mapping each time one
    // is freed, after which later ones come from the heaps of the threads that worked on them and
    // stay there: four pages of 20 MB then kept 84 MB. A fixed threshold gives every buffer from
    // 256 KiB up back to the system when it is freed, so a run needs about twice its largest page.
    ::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  });
}

namespace {

// A hidden name beside the target for its new content.
std::string temporary_name(const std::string& directory, const std::string& name) {
  const auto seed = [] {
    return static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^
           static_cast<uint64_t>(std::time(nullptr)) ^
           std::hash<std::thread::id>()(std::this_thread::get_id());
  };
  return draw_temporary_name(directory, name, seed,
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

// What the new file is: an open descriptor and, once it has one, its name.
struct new_file {
  int fd = -1;
  bool unnamed = false;  // made by O_TMPFILE: it has no name until `link_name` gives it one
  std::string name;
  int error = 0;  // errno of a failure to make it
};

// Makes the new file for `target` in `directory` ("" for the current one): unnamed where the
// system allows it, else under a hidden temporary name (mkstemp).
new_file make_new_file(const std::string& directory, const std::string& name) {
  new_file file;
  // Once a stop was asked for, no new file is made.
  if (stop_requested()) {
    file.error = EINTR;
    return file;
  }
#ifdef O_TMPFILE
  // An unnamed file is named through /proc (see link_name), or, for root, by its descriptor alone.
  static const bool can_name = ::access("/proc/self/fd", X_OK) == 0 || running_as_root();
  if (can_name) {
    file.fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (file.fd >= 0) {
      file.unnamed = true;
      return file;
    }
    // A file system without unnamed files says so in one of these ways; then a named one is made.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
      file.error = errno;
      return file;
    }
  }
#endif
  file.name = directory + "." + std::string(temporary_name_part(name)) + ".XXXXXX";
  file.fd = ::mkstemp(file.name.data());
  if (file.fd < 0)
    file.error = errno;
  else
    ::fcntl(file.fd, F_SETFD, FD_CLOEXEC);
  return file;
}

// Gives an unnamed file a hidden temporary name beside the target, just before the rename.
bool link_name(new_file& file, const std::string& directory, const std::string& name,
               pending_temporary& pending) {
  char proc_path[64];
  std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", file.fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    file.name = temporary_name(directory, name);
    pending.hold(file.name);
    if (::linkat(AT_FDCWD, proc_path, AT_FDCWD, file.name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(file.fd, "", AT_FDCWD, file.name.c_str(), AT_EMPTY_PATH) == 0)
      return true;
    pending.release();
    if (errno != EEXIST) return false;
  }
  return false;
}

// Gives the new file the old one's owner and group where this user may set them, then all of its
// mode bits, in that order: a change of owner clears the set-user-ID and set-group-ID bits.
// Then, where the file system keeps access lists, the old file's list: without it, the new file
// would let in whoever the list kept out. A list that cannot be copied fails the write.
bool take_rights(int fd, const std::string& old_path, const struct stat& old_status) {
  if (running_as_root()) {
    if (::fchown(fd, old_status.st_uid, old_status.st_gid) != 0) return false;
  } else {
    // Only a group that the user belongs to may be given; else the new file keeps its own.
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_gid != old_status.st_gid)
      (void)::fchown(fd, static_cast<uid_t>(-1), old_status.st_gid);
  }
  if (::fchmod(fd, old_status.st_mode & 07777) != 0) return false;
  return copy_access_list(old_path, fd);
}

// The errno of the first step that failed: each step of a write is passed through, and the
// reason kept is that of the first one to fail.
class first_error {
 public:
  bool operator()(bool step) {
    if (!step && error_ == 0) error_ = errno != 0 ? errno : EIO;
    return step;
  }
  bool set(int error) {
    if (error_ == 0) error_ = error;
    return false;
  }
  int error() const { return error_; }

 private:
  int error_ = 0;
};

// Writes the file in place, for a directory that takes no new file. The new length is reserved
// first, so that a full disk fails before any byte of the file has changed; then the bytes go over
// the old ones and the file is cut to its new length. A write that still fails part-way puts the
// old bytes back.
bool write_in_place(const std::string& path, std::string_view bytes, write_failure* failure) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return failed(failure ? &failure->reason : nullptr, errno);
  first_error step;
  struct stat status {};
  std::string old_bytes;
  bool ok = step(::fstat(fd, &status) == 0) &&
            step(read_start(fd, static_cast<size_t>(status.st_size), old_bytes));
  const off_t old_size = static_cast<off_t>(old_bytes.size());
  const off_t new_size = static_cast<off_t>(bytes.size());
  if (ok && new_size > old_size) {
    const int reserved = ::posix_fallocate(fd, old_size, new_size - old_size);
    if (reserved != 0) {
      (void)::ftruncate(fd, old_size);  // what the reservation may have added
      ok = step.set(reserved);
    }
  }
  if (ok) {
    ok = step(::lseek(fd, 0, SEEK_SET) == 0) && step(write_all(fd, bytes)) &&
         step(::ftruncate(fd, new_size) == 0);
    if (!ok) {
      const bool restored = ::lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, old_bytes) &&
                            ::ftruncate(fd, old_size) == 0;
      if (!restored && failure) failure->damaged = true;
    }
  }
  ok = step(::close(fd) == 0) && ok;
  if (!ok && failure) failure->reason = error_text(step.error());
  return ok;
}

// Why a file cannot be replaced at all; empty when it may be. A directory is never replaced, nor
// anything else that is no regular file, nor a file whose permissions forbid writing.
std::string refusal_to_replace(const std::string& target, const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return no_regular_file(status);
  return may_write(target, status) ? std::string() : error_text(EACCES);
}

}  // namespace

bool write_file(std::string_view path, std::string_view bytes, write_failure* failure) {
  init();  // the interrupt handlers, before any temporary file is made
  if (failure) *failure = write_failure();
  std::string* const why_not = failure ? &failure->reason : nullptr;
  const found_path found = write_target(look_up_as_given(path));
  const std::string& target = found.path;
  if (target.empty()) return failed(why_not, ENOENT);

  const bool replacing = found.present;
  const struct stat& old_status = found.status;
  if (replacing) {
    std::string refusal = refusal_to_replace(target, old_status);
    if (!refusal.empty()) {
      if (why_not) *why_not = std::move(refusal);
      return false;
    }
    // A file that holds these bytes already keeps its inode, its date and its links.
    if (already_holds(target, old_status, bytes)) return true;
  }

  const size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  new_file file = make_new_file(directory, name);
  if (file.fd < 0) {
    // Only a directory that refuses new files is written around; a full disk, a read-only file
    // system or any other failure leaves the old file as it is.
    if (!replacing || (file.error != EACCES && file.error != EPERM))
      return failed(why_not, file.error);
    return write_in_place(target, bytes, failure);
  }

  pending_temporary pending;
  if (!file.unnamed) pending.hold(file.name);
  // The new copy takes the old one's place by a rename, so a reader, a killed run or a full disk
  // finds the old file or the new one whole. No fsync: on the usual file systems (ext4 by default,
  // btrfs) a rename over a file already makes the new data reach the disk first, and a sync per
  // file would make a crawl several times slower.
  first_error step;
  bool ok = step(write_all(file.fd, bytes)) &&
            step(replacing ? take_rights(file.fd, target, old_status)
                           : ::fchmod(file.fd, 0666 & ~current_umask()) == 0);
  if (ok && file.unnamed) ok = step(link_name(file, directory, name, pending));
  ok = step(::close(file.fd) == 0) && ok;
  if (ok) ok = step(::rename(file.name.c_str(), target.c_str()) == 0);
  if (!ok && !file.name.empty()) ::unlink(file.name.c_str());
  if (!replacing) forget_listings();
  if (!ok) failed(why_not, step.error());
  return ok;
}

file_lock::~file_lock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool lock_file(std::string_view path, int seconds, file_lock& lock) {
  const std::string exact_path = with_slashes(path);
  int64_t deadline = -1;  // the clock is read only once the lock has to be waited for
  for (;;) {
    const int fd = ::open(exact_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;  // nothing there to lock
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      const int64_t now = milliseconds();
      if (deadline < 0) deadline = now + int64_t{seconds} * 1000;
      if ((error != EWOULDBLOCK && error != EINTR) || now >= deadline) {
        ::close(fd);
        return false;
      }
      ::usleep(5000);
    }
    // The lock is on the file that was opened: the name must still lead to it. Only a regular file
    // is kept open for reading; anything else is left to the reading that refuses it.
    struct stat locked {};
    if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
      ::close(fd);
      return true;
    }
    struct stat named {};
    if (::stat(exact_path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      lock.handle_ = fd;
      lock.size_ = static_cast<int64_t>(locked.st_size);
      lock.modified_ = static_cast<int64_t>(locked.st_mtime);
      return true;
    }
    ::close(fd);
  }
}

bool remove_file(std::string_view path) {
  const std::string exact_path = with_slashes(path);
  const bool ok = !exact_path.empty() && ::unlink(exact_path.c_str()) == 0;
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

std::string home_directory() {
  const char* variable = std::getenv("HOME");
  if (variable && *variable) return variable;
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string fixed_log_path(std::string_view program_name) {
  return home_directory() + "/." + std::string(program_name) + ".log";
}

std::string real_directory(std::string_view path) {
  const std::string found = resolve(path);
  char real[PATH_MAX];
  return ::realpath(found.empty() ? "." : found.c_str(), real) ? std::string(real) : std::string();
}

std::string program_path(std::string_view argument_zero) {
  if (argument_zero.find('/') != std::string_view::npos) return std::string(argument_zero);
  // Started through PATH: the system knows where the executable is.
  char real[PATH_MAX];
  return ::realpath("/proc/self/exe", real) ? std::string(real) : std::string(argument_zero);
}

char** command_line(int& /*argc*/, char** argv) {
  return argv;
}

std::string shown_path(std::string_view path) {
  return std::string(path);
}

bool is_rooted(std::string_view name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\');
}

bool is_option(std::string_view argument) {
  return !argument.empty() && argument[0] == '-';
}

namespace {

int descriptor_of(console_stream stream) {
  return stream == console_stream::output ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

void write_standard(console_stream stream, std::string_view bytes, bool /*exact*/) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream == console_stream::output ? stdout : stderr);
}

bool flush_standard(console_stream stream) {
  return std::fflush(stream == console_stream::output ? stdout : stderr) == 0;
}

bool is_terminal(console_stream stream) {
  return ::isatty(descriptor_of(stream)) == 1;
}

int terminal_columns(console_stream stream) {
  winsize size{};
  if (::ioctl(descriptor_of(stream), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

namespace {

// The text of a small file of the system (in /proc or /sys); empty when it cannot be read.
std::string system_file_text(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

// The CPUs that the affinity mask of this thread (the one that asks, the main thread) allows. The
// mask is asked for in ever larger sets, since a machine may have more CPUs than a cpu_set_t
// holds.
unsigned affinity_cpus() {
#if defined(__GLIBC__)
  for (size_t cpus = CPU_SETSIZE; cpus <= (size_t{1} << 20); cpus *= 2) {
    const size_t size = CPU_ALLOC_SIZE(cpus);
    std::vector<unsigned char> mask(size);
    if (::sched_getaffinity(0, size, reinterpret_cast<cpu_set_t*>(mask.data())) == 0)
      return cpus_in_mask(mask.data(), size);
    if (errno != EINVAL) break;
  }
#endif
  return std::thread::hardware_concurrency();
}

// The stricter of two limits on CPUs, where 0 is none.
unsigned stricter(unsigned a, unsigned b) {
  return a == 0 || (b != 0 && b < a) ? b : a;
}

// The strictest limit that `cpus_at` finds for the cgroup `path` under `root` and for each cgroup
// above it, up to `root` itself; 0 when none has one. A cgroup is held to the limits of those
// above it, and a container often sees its own cgroup as the root.
template <class CpusAt>
unsigned strictest_limit(const std::string& root, std::string path, CpusAt cpus_at) {
  unsigned strictest = 0;
  for (;;) {
    strictest = stricter(strictest, cpus_at(root + path));
    if (path.empty() || path == "/") return strictest;
    path.erase(path.find_last_of('/'));
  }
}

// The CPUs that the cgroup quotas of the process keep busy; 0 when there is none.
unsigned quota_cpus() {
  const std::string cgroups = system_file_text("/proc/self/cgroup");
  unsigned strictest = 0;
  const std::string v2 = cgroup_path(cgroups, "");
  if (!v2.empty())
    strictest = strictest_limit("/sys/fs/cgroup", v2, [](const std::string& folder) {
      return cpus_of_cpu_max(system_file_text(folder + "/cpu.max"));
    });
  const std::string v1 = cgroup_path(cgroups, "cpu");
  if (!v1.empty())
    strictest = stricter(strictest,
                         strictest_limit("/sys/fs/cgroup/cpu", v1, [](const std::string& folder) {
                           return cpus_of_quota(system_file_text(folder + "/cpu.cfs_quota_us"),
                                                system_file_text(folder + "/cpu.cfs_period_us"));
                         }));
  return strictest;
}

}  // namespace

unsigned usable_cpus() {
  return std::max(stricter(affinity_cpus(), quota_cpus()), 1u);
}

int64_t milliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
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
