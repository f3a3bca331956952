// The platform layer on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include <utility>
#include <vector>

#include "runtime/cpu_limits.h"
#include "runtime/pending_files.h"
#include "runtime/platform.h"
#include "runtime/platform_steps.h"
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

bool keepers_of(std::string_view path, file_keepers& keepers) {
  const found_path found = look_up(path);
  struct stat status = found.status;
  if (!found.present || (S_ISLNK(status.st_mode) && ::stat(found.path.c_str(), &status) != 0))
    return false;
  keepers.owned_by_user_or_root = status.st_uid == ::geteuid() || status.st_uid == 0;
  keepers.writable_by_others = (status.st_mode & S_IWOTH) != 0;
  return true;
}

entry_found find_entry(std::string_view path) {
  found_path found = look_up(path);
  entry_found entry;
  entry.present = found.present;
  entry.path = std::move(found.path);
  const std::string_view asked = path.substr(path.find_last_of("/\\") + 1);
  entry.in_other_letters =
      entry.present && std::string_view(entry.path).substr(entry.path.rfind('/') + 1) != asked;
  if (!entry.present || !S_ISLNK(found.status.st_mode)) return entry;
  // A link's text is as long as the size its lstat gives (0 on some file systems).
  std::string text(std::max<size_t>(static_cast<size_t>(found.status.st_size), 255) + 1, '\0');
  for (;;) {
    const ssize_t length = ::readlink(entry.path.c_str(), text.data(), text.size());
    if (length < 0) return entry;
    if (static_cast<size_t>(length) < text.size()) {
      text.resize(static_cast<size_t>(length));
      break;
    }
    text.resize(text.size() * 2);
  }
  entry.link_target = std::move(text);
  return entry;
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

namespace {

// The path exactly as given (no letter-case lookup), with what an lstat of it finds.
found_path look_up_as_given(std::string_view path) {
  found_path found;
  found.path = with_slashes(path);
  found.present = !found.path.empty() && lstat_of(found.path, found.status);
  return found;
}

// The file that a write to `found` must replace: symbolic links are followed to their target,
// also when that target does not exist yet, so that the write creates it and the link stays a
// link.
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
writer_class writer_of(const entry_facts& file) {
  if (running_as_root()) return writer_class::root;
  if (file.owner == ::geteuid()) return writer_class::owner;
  return in_my_groups(file.group) ? writer_class::group_member : writer_class::other;
}

// The name under which Linux file systems keep a file's access list.
constexpr char kAccessList[] = "system.posix_acl_access";

// The file-creation mask, read once by init.
mode_t process_umask = 0;

mode_t current_umask() {
  init();
  return process_umask;
}

// When this run began (init), on the clock that dates files.
timespec run_began{};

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
// under a name (pending_files.h), each from its own open folder; the handler reads only slots in
// use, so it is safe whenever the signal comes, on whichever thread.
extern "C" void stop_on_signal(int signal) {
  int none = 0;
  if (stop_signal.compare_exchange_strong(none, signal)) return;
  for (pending_slot& slot : pending_slots)
    if (slot.state.load() == 2)
      ::unlinkat(slot.folder == -1 ? AT_FDCWD : static_cast<int>(slot.folder), slot.name, 0);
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
    ::clock_gettime(CLOCK_REALTIME, &run_began);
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

// The steps of platform_steps.h.

namespace {

int fd_of(const folder& dir) {
  return static_cast<int>(dir.handle());
}

// The errno of a call that gave `result`: 0 when it succeeded.
int error_of(bool succeeded) {
  return succeeded ? 0 : (errno != 0 ? errno : EIO);
}

entry_facts facts_of(const struct stat& status) {
  entry_facts facts;
  facts.present = true;
  facts.kind = S_ISREG(status.st_mode)   ? entry_kind::regular
               : S_ISLNK(status.st_mode) ? entry_kind::link
               : S_ISDIR(status.st_mode) ? entry_kind::directory
                                         : entry_kind::other;
  facts.device = static_cast<uint64_t>(status.st_dev);
  facts.index = static_cast<uint64_t>(status.st_ino);
  facts.size = static_cast<int64_t>(status.st_size);
  facts.modified = static_cast<int64_t>(status.st_mtim.tv_sec);
  facts.modified_ns = static_cast<int64_t>(status.st_mtim.tv_nsec);
  facts.mode = static_cast<uint32_t>(status.st_mode);
  facts.owner = static_cast<uint32_t>(status.st_uid);
  facts.group = static_cast<uint32_t>(status.st_gid);
  return facts;
}

// Opens the entry without following a link, as a file of `facts`: -1 when it cannot be opened or
// is another file by now.
int open_as(const folder& dir, const std::string& name, int flags, const entry_facts& facts) {
  const int fd = ::openat(fd_of(dir), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && static_cast<uint64_t>(status.st_dev) == facts.device &&
      static_cast<uint64_t>(status.st_ino) == facts.index)
    return fd;
  ::close(fd);
  errno = ESTALE;
  return -1;
}

// Whether this user may write the entry: its permission bits, and, for a user other than root,
// the system's own answer too, which also reads the file's access list (an entry of the list may
// refuse a user whom the bits let in).
bool may_write(const folder& dir, const std::string& name, const entry_facts& file) {
  if (!bits_allow_writing(file.mode, writer_of(file))) return false;
  return running_as_root() || ::faccessat(fd_of(dir), name.c_str(), W_OK, AT_EACCESS) == 0;
}

// A path that leads to the entry through its open folder, for the calls that take no folder
// (getxattr): through /proc where the system has it, else the folder's path.
std::string path_through(const folder& dir, const std::string& name) {
  static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
  if (!proc) return dir.path() + name;
  return "/proc/self/fd/" + std::to_string(fd_of(dir)) + "/" + name;
}

// The access list of the old file, into `list` (or its size, for an empty `list`): read from the
// file open as `opened`, or else looked up from its folder.
ssize_t old_access_list(intptr_t opened, const folder& dir, const std::string& name,
                        std::string& list) {
  if (opened != -1)
    return ::fgetxattr(static_cast<int>(opened), kAccessList, list.data(), list.size());
  return ::lgetxattr(path_through(dir, name).c_str(), kAccessList, list.data(), list.size());
}

// Gives the new file exactly the access list of the entry `name`: a copy of it, or none where it
// has none (a new file may have taken one from its folder's default list, which would let in
// users that the old file kept out). A file system that keeps no lists has nothing to copy.
int take_access_list(int fd, const folder& dir, const std::string& name, intptr_t opened) {
  std::string list;
  const ssize_t size = old_access_list(opened, dir, name, list);
  if (size < 0) {
    if (errno != ENODATA && errno != ENOTSUP) return errno;
    const bool none = ::fremovexattr(fd, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP;
    return error_of(none);
  }
  list.resize(static_cast<size_t>(size));
  const ssize_t got = old_access_list(opened, dir, name, list);
  if (got < 0) return errno;
  return error_of(::fsetxattr(fd, kAccessList, list.data(), static_cast<size_t>(got), 0) == 0);
}

// A hidden name beside the target for its new content.
std::string temporary_name(const std::string& name) {
  return temporary_name_for(name, temporary_seed, temporary_letters());
}

}  // namespace

folder::~folder() {
  if (handle_ != -1) ::close(static_cast<int>(handle_));
}

folder::folder(folder&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)) {}

folder& folder::operator=(folder&& other) noexcept {
  if (this != &other) {
    if (handle_ != -1) ::close(static_cast<int>(handle_));
    handle_ = std::exchange(other.handle_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

write_place place_of_write(std::string_view path) {
  write_place place;
  const found_path found = write_target(look_up_as_given(path));
  if (found.path.empty()) {
    place.error = ENOENT;
    return place;
  }
  if (found.present) place.file = facts_of(found.status);
  const size_t slash = found.path.rfind('/');
  place.folder = slash == std::string::npos ? "" : found.path.substr(0, slash + 1);
  place.name = slash == std::string::npos ? found.path : found.path.substr(slash + 1);
  if (place.name.empty()) place.error = EISDIR;  // "folder/" names no file in it
  return place;
}

int open_folder(const std::string& path, folder& opened) {
#ifdef O_PATH
  // Only looked up from, never read: a folder that may be searched but not listed will do.
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
  const int fd = ::open(path.empty() ? "." : path.c_str(), kFlags);
  if (fd < 0) return errno;
  opened = folder();
  opened.handle_ = fd;
  opened.path_ = path;
  return 0;
}

int look_at_entry(const folder& dir, const std::string& name, entry_facts& facts) {
  facts = entry_facts();
  struct stat status {};
  if (::fstatat(fd_of(dir), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    facts = facts_of(status);
    return 0;
  }
  return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
}

int open_entry(const folder& dir, const std::string& name, intptr_t& handle, entry_facts& facts) {
  facts = entry_facts();
  const int fd = ::openat(fd_of(dir), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP || error == EMLINK) (void)look_at_entry(dir, name, facts);
    return error;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  facts = facts_of(status);
  handle = fd;
  return 0;
}

void close_entry(intptr_t handle) {
  ::close(static_cast<int>(handle));
}

int try_lock(intptr_t handle) {
  return error_of(::flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) == 0);
}

bool lock_is_busy(int error) {
  return error == EWOULDBLOCK || error == EINTR;
}

void pause_briefly() {
  ::usleep(5000);
}

int read_open_entry(intptr_t& handle, const entry_facts& facts, std::string& bytes) {
  return error_of(read_open_file(static_cast<int>(handle), static_cast<size_t>(facts.size), bytes));
}

std::string refusal_to_replace(const folder& dir, const std::string& name,
                               const entry_facts& facts) {
  switch (facts.kind) {
    case entry_kind::regular:
      return may_write(dir, name, facts) ? std::string() : error_text(EACCES);
    case entry_kind::link:  // a link that could not be followed (a loop)
      return error_text(ELOOP);
    case entry_kind::directory:
      return error_text(EISDIR);
    case entry_kind::other:
      break;
  }
  return "Not a regular file";
}

bool entry_holds(const folder& dir, const std::string& name, const entry_facts& facts,
                 std::string_view content) {
  const int fd = open_as(dir, name, O_RDONLY | O_NONBLOCK, facts);
  if (fd < 0) return false;
  // Read in slices, so that the comparison costs no copy of a large file.
  constexpr size_t kSlice = 1 << 16;
  std::string slice(kSlice, '\0');
  size_t compared = 0;
  bool same = true;
  while (same) {
    ssize_t n = ::read(fd, slice.data(), kSlice);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const size_t got = static_cast<size_t>(n);
    same = compared + got <= content.size() &&
           content.substr(compared, got) == std::string_view(slice.data(), got);
    compared += got;
  }
  ::close(fd);
  return same && compared == content.size();
}

int make_new_file(const folder& dir, const std::string& name, new_file& file,
                  pending_temporary& pending) {
  file = new_file();
  // Once a stop was asked for, no new file is made.
  if (stop_requested()) return EINTR;
#ifdef O_TMPFILE
  // An unnamed file is named through /proc (see name_new_file), or, for root, by its descriptor
  // alone.
  static const bool can_name = ::access("/proc/self/fd", X_OK) == 0 || running_as_root();
  if (can_name) {
    const int fd = ::openat(fd_of(dir), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      file.handle = fd;
      file.unnamed = true;
      return 0;
    }
    // A file system without unnamed files says so in one of these ways; then a named one is made.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return errno;
  }
#endif
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = temporary_name(name);
    const int fd = ::openat(fd_of(dir), candidate.c_str(),
                            O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      file.handle = fd;
      file.name = candidate;
      pending.hold(dir.handle(), candidate);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int write_new_file(const new_file& file, std::string_view content) {
  const int fd = static_cast<int>(file.handle);
  if (!write_all(fd, content)) return error_of(false);
#ifdef SYNC_FILE_RANGE_WRITE
  // The new data starts on its way to the disk now, before the file takes the old one's place,
  // without waiting for it: ext4 does that by itself for a rename over a file (auto_da_alloc),
  // so that a system crash soon after finds the old file or the new one, but not for a swap of
  // two entries, after which such a crash could find the page empty.
  (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  return 0;
}

// The owner and group go first, then the access list, then the mode bits: a change of owner
// clears the set-user-ID and set-group-ID bits, and a list set after the mode would change the
// bits of the group.
int give_rights(const new_file& file, const folder& dir, const std::string& name,
                const entry_facts* old, intptr_t opened) {
  const int fd = static_cast<int>(file.handle);
  if (!old) return error_of(::fchmod(fd, 0666 & ~current_umask()) == 0);
  if (running_as_root()) {
    if (::fchown(fd, old->owner, old->group) != 0) return errno;
  } else {
    // Only a group that the user belongs to may be given; else the new file keeps its own.
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_gid != old->group)
      (void)::fchown(fd, static_cast<uid_t>(-1), old->group);
  }
  if (const int error = take_access_list(fd, dir, name, opened)) return error;
  return error_of(::fchmod(fd, old->mode & 07777) == 0);
}

int name_new_file(new_file& file, const folder& dir, const std::string& name,
                  pending_temporary& pending) {
  if (!file.unnamed) return 0;
  char proc_path[64];
  std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", static_cast<int>(file.handle));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = temporary_name(name);
    pending.hold(dir.handle(), candidate);
    if (::linkat(AT_FDCWD, proc_path, fd_of(dir), candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(static_cast<int>(file.handle), "", fd_of(dir), candidate.c_str(), AT_EMPTY_PATH) ==
            0) {
      file.name = candidate;
      return 0;
    }
    const int error = errno;
    pending.release();
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

int close_new_file(new_file& file) {
  const int fd = static_cast<int>(std::exchange(file.handle, -1));
  return error_of(::close(fd) == 0);
}

bool folder_refuses_new_files(int error) {
  return error == EACCES || error == EPERM;
}

swap_result swap_entries(const folder& dir, const std::string& a, const std::string& b,
                         int& error) {
#ifdef RENAME_EXCHANGE
  if (::renameat2(fd_of(dir), a.c_str(), fd_of(dir), b.c_str(), RENAME_EXCHANGE) == 0)
    return swap_result::swapped;
  error = errno;
  // A file system that cannot swap says so in one of these ways.
  return error == EINVAL || error == ENOSYS || error == ENOTSUP ? swap_result::unsupported
                                                                : swap_result::failed;
#else
  (void)dir, (void)a, (void)b, (void)error;
  return swap_result::unsupported;
#endif
}

int rename_entry(const folder& dir, const std::string& from, const std::string& to, bool replace) {
  int error = 0;
#ifdef RENAME_NOREPLACE
  if (!replace) {
    if (::renameat2(fd_of(dir), from.c_str(), fd_of(dir), to.c_str(), RENAME_NOREPLACE) == 0) {
      forget_listings();
      return 0;
    }
    error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return error;
  }
#endif
  error = error_of(::renameat(fd_of(dir), from.c_str(), fd_of(dir), to.c_str()) == 0);
  if (error == 0 && !replace) forget_listings();
  return error;
}

int remove_entry(const folder& dir, const std::string& name) {
  return error_of(::unlinkat(fd_of(dir), name.c_str(), 0) == 0);
}

bool write_in_place(const folder& dir, const std::string& name, const entry_facts& old,
                    std::string_view content, write_failure* failure) {
  const int fd = open_as(dir, name, O_RDWR, old);
  if (fd < 0) {
    if (errno == ESTALE && failure) {
      *failure = changed_during_the_run();
    } else if (failure) {
      failure->reason = error_text(errno);
    }
    return false;
  }
  int error = 0;
  const auto step = [&error](bool succeeded) {
    if (!succeeded && error == 0) error = errno != 0 ? errno : EIO;
    return succeeded;
  };
  std::string old_bytes;
  bool ok = step(read_start(fd, static_cast<size_t>(old.size), old_bytes));
  const off_t old_size = static_cast<off_t>(old_bytes.size());
  const off_t new_size = static_cast<off_t>(content.size());
  if (ok && new_size > old_size) {
    const int reserved = ::posix_fallocate(fd, old_size, new_size - old_size);
    if (reserved != 0) {
      (void)::ftruncate(fd, old_size);  // what the reservation may have added
      errno = reserved;
      ok = step(false);
    }
  }
  if (ok) {
    ok = step(::lseek(fd, 0, SEEK_SET) == 0) && step(write_all(fd, content)) &&
         step(::ftruncate(fd, new_size) == 0);
    if (!ok) {
      const bool restored = ::lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, old_bytes) &&
                            ::ftruncate(fd, old_size) == 0;
      if (!restored && failure) failure->damaged = true;
    }
  }
  ok = step(::close(fd) == 0) && ok;
  if (!ok && failure) failure->reason = error_text(error);
  return ok;
}

int list_entries(const folder& dir, std::vector<std::string>& names) {
  const int fd = ::openat(fd_of(dir), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* listing = ::fdopendir(fd);
  if (!listing) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  while (dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
  ::closedir(listing);
  return 0;
}

void remove_if_leftover(const folder& dir, const std::string& name) {
  entry_facts facts;
  if (look_at_entry(dir, name, facts) != 0 || facts.kind != entry_kind::regular) return;
  const bool before_run =
      facts.modified < run_began.tv_sec ||
      (facts.modified == run_began.tv_sec && facts.modified_ns < run_began.tv_nsec);
  if (before_run) (void)remove_entry(dir, name);
}

std::string_view temporary_letters() {
  return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
}

uint64_t temporary_seed() {
  return static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^
         static_cast<uint64_t>(std::time(nullptr)) ^
         std::hash<std::thread::id>()(std::this_thread::get_id());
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
  // Given no buffer, getcwd allocates one as long as the path, however long it is.
  char* path = ::getcwd(nullptr, 0);
  if (!path) return std::string();
  std::string result(path);
  std::free(path);
  return result;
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

std::string system_text(std::string_view bytes) {
  return std::string(bytes);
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

bool is_closed_pipe(console_stream stream) {
  const int descriptor = descriptor_of(stream);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
    return false;
  // The writing end of a pipe whose readers are all gone polls as an error.
  pollfd poll_for{descriptor, POLLOUT, 0};
  return ::poll(&poll_for, 1, 0) == 1 && (poll_for.revents & (POLLERR | POLLHUP)) != 0;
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
