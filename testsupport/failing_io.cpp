// A library that black-box tests preload into a program (LD_PRELOAD) to make the disk misbehave
// on purpose. It stands in front of a few C library calls and, as told by environment variables,
// makes them fail; unset, every call goes straight through.
//
//   FAILING_IO_WRITE_LIMIT=n   a full disk: regular files (not standard output or error) may grow
//                              by n bytes in all, by writes or reserved space; a write that would
//                              grow them further takes what fits and then fails with "no space
//                              left on device". Overwriting bytes a file already has takes no space
//   FAILING_IO_KILL_AFTER=n    once n bytes in all are written to regular files, the process kills
//                              itself (SIGKILL), leaving whatever it was writing half done
//   FAILING_IO_WRITE_ERROR_AFTER=n  a failing disk: once n bytes in all are written to regular
//                              files, the next write to one fails with an I/O error, once (the
//                              write that passes n first writes what fits); later writes go through
//   FAILING_IO_FAIL=calls      the named calls fail at once: any of "rename" (every kind of
//                              rename, swaps too), "create" (a new file, named or unnamed: no space
//                              left), "create-denied" (permission denied), "no-unnamed" (the file
//                              system makes no unnamed files), "no-swap" (the file system cannot
//                              swap two entries at once) and "thread" (no thread can be started),
//                              separated by commas
//   FAILING_IO_SLOW_RENAME=s   a rename onto a path that contains s first waits half a second, as
//                              a slow disk would, while the program's other threads go on
//   FAILING_IO_FAIL_RENAME=s   a rename onto a path that contains s fails
//   FAILING_IO_RAISE_AT_RENAME=n  a rename first raises signal n, as if the user pressed Ctrl-C
//                              (2) or the system asked the program to end (15) at that moment
//   FAILING_IO_REMOVE_ON_OPEN=s  opening a path that contains s first removes that file, as if
//                              another program had removed it just before
//   FAILING_IO_DENY_OPEN=s     opening a path that contains s fails with "permission denied"
//   FAILING_IO_SWAP_PAGE=path  another program puts another file in the place of the entry at
//                              path, once, at the moment that FAILING_IO_SWAP_AT names: "read",
//                              just after the first read of the file at path; "write", the first
//                              write to a regular file (the new copy of a page); or "rename", the
//                              first rename of any kind, just before it is made
//   FAILING_IO_SWAP_WITH=how   what it puts there: "link:target", a symbolic link to target, or
//                              "save:text", a new file holding text renamed over it, as an
//                              editor saves a file
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <class Fn>
Fn next(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

long long numberFrom(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value ? std::atoll(value) : -1;
}

bool failing(const char* call) {
  const char* list = std::getenv("FAILING_IO_FAIL");
  if (!list) return false;
  const size_t length = std::strlen(call);
  for (const char* at = list; (at = std::strstr(at, call)) != nullptr; at += length) {
    const bool starts = at == list || at[-1] == ',';
    const bool ends = at[length] == '\0' || at[length] == ',';
    if (starts && ends) return true;
  }
  return false;
}

bool pathMatches(const char* variable, const char* path) {
  const char* part = std::getenv(variable);
  return part && *part && path && std::strstr(path, part) != nullptr;
}

long long grown = 0;    // bytes by which regular files have grown so far (FAILING_IO_WRITE_LIMIT)
long long written = 0;  // bytes written to regular files so far (FAILING_IO_KILL_AFTER)
bool write_error_given = false;  // FAILING_IO_WRITE_ERROR_AFTER has failed its write

bool isRegularFile(int fd, struct stat& status) {
  return fd > 2 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// Whether a new file may be made; false, with errno set, when "create" or "create-denied" says no.
bool mayCreate() {
  if (failing("create")) {
    errno = ENOSPC;
    return false;
  }
  if (failing("create-denied")) {
    errno = EACCES;
    return false;
  }
  return true;
}

// Another program's swap of FAILING_IO_SWAP_PAGE at the moment `moment`, once: a new entry made
// beside it and renamed over it, so that the page's name holds another file from then on.
void swapPageAt(const char* moment) {
  static bool swapped = false;
  const char* page = std::getenv("FAILING_IO_SWAP_PAGE");
  const char* at = std::getenv("FAILING_IO_SWAP_AT");
  const char* with = std::getenv("FAILING_IO_SWAP_WITH");
  if (swapped || !page || !with || std::strcmp(at ? at : "rename", moment) != 0) return;
  swapped = true;
  const std::string beside = std::string(page) + ".swapped";
  if (std::strncmp(with, "link:", 5) == 0) {
    if (::symlink(with + 5, beside.c_str()) != 0) return;
  } else if (std::strncmp(with, "save:", 5) == 0) {
    using OpenFn = int (*)(const char*, int, ...);
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    const int fd = next<OpenFn>("open")(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    (void)next<WriteFn>("write")(fd, with + 5, std::strlen(with + 5));
    ::close(fd);
  } else {
    return;
  }
  (void)next<int (*)(const char*, const char*)>("rename")(beside.c_str(), page);
}

// The calls through which a path is opened; a removal or a refusal happens before the real one.
bool refuseOpen(const char* path, int flags) {
  if (pathMatches("FAILING_IO_REMOVE_ON_OPEN", path)) ::unlink(path);
  if (pathMatches("FAILING_IO_DENY_OPEN", path)) {
    errno = EACCES;
    return true;
  }
  if ((flags & O_CREAT) && (flags & O_EXCL) && !mayCreate()) return true;
#ifdef O_TMPFILE
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    if (failing("no-unnamed")) {
      errno = EOPNOTSUPP;
      return true;
    }
    if (!mayCreate()) return true;
  }
#endif
  return false;
}

using OpenFn = int (*)(const char*, int, ...);

int openWith(const char* name, const char* path, int flags, va_list args) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) mode = static_cast<mode_t>(va_arg(args, int));
  if (refuseOpen(path, flags)) return -1;
  return next<OpenFn>(name)(path, flags, mode);
}

using OpenAtFn = int (*)(int, const char*, int, ...);

int openAtWith(const char* name, int folder, const char* path, int flags, va_list args) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) mode = static_cast<mode_t>(va_arg(args, int));
  if (refuseOpen(path, flags)) return -1;
  return next<OpenAtFn>(name)(folder, path, flags, mode);
}

// What every kind of rename onto `to` goes through first; false, with errno set, when it fails.
bool mayRename(const char* to) {
  const long long signal = numberFrom("FAILING_IO_RAISE_AT_RENAME");
  if (signal > 0) ::raise(static_cast<int>(signal));
  swapPageAt("rename");
  if (pathMatches("FAILING_IO_SLOW_RENAME", to)) ::usleep(500000);
  if (failing("rename") || pathMatches("FAILING_IO_FAIL_RENAME", to)) {
    errno = EIO;
    return false;
  }
  return true;
}

// Whether `fd` is open on the file at `path` (as the system names it).
bool opensPath(int fd, const char* path) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return std::strcmp(target, path) == 0;
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* data, size_t count) {
  using ReadFn = ssize_t (*)(int, void*, size_t);
  static const ReadFn real = next<ReadFn>("read");
  const ssize_t n = real(fd, data, count);
  const char* page = std::getenv("FAILING_IO_SWAP_PAGE");
  if (page && n > 0 && opensPath(fd, page)) swapPageAt("read");
  return n;
}

ssize_t write(int fd, const void* data, size_t count) {
  using WriteFn = ssize_t (*)(int, const void*, size_t);
  static const WriteFn real = next<WriteFn>("write");
  const long long limit = numberFrom("FAILING_IO_WRITE_LIMIT");
  const long long kill_after = numberFrom("FAILING_IO_KILL_AFTER");
  const long long error_after = write_error_given ? -1 : numberFrom("FAILING_IO_WRITE_ERROR_AFTER");
  struct stat status;
  if (std::getenv("FAILING_IO_SWAP_PAGE") && isRegularFile(fd, status)) swapPageAt("write");
  if ((limit < 0 && kill_after < 0 && error_after < 0) || !isRegularFile(fd, status))
    return real(fd, data, count);

  // What may be written: up to the kill, and up to the space left on the disk beyond the bytes
  // that the file already has after the write position.
  long long allowed = static_cast<long long>(count);
  if (kill_after >= 0) allowed = std::min(allowed, kill_after - written);
  if (error_after >= 0) allowed = std::min(allowed, error_after - written);
  if (limit >= 0) {
    const long long offset = ::lseek(fd, 0, SEEK_CUR);
    const long long overwritten = std::max(0LL, static_cast<long long>(status.st_size) - offset);
    allowed = std::min(allowed, overwritten + limit - grown);
  }
  allowed = std::max(0LL, allowed);
  const auto account = [&](ssize_t n) {
    if (n <= 0) return;
    written += n;
    const long long offset_after = ::lseek(fd, 0, SEEK_CUR);
    grown += std::max(0LL, offset_after - static_cast<long long>(status.st_size));
  };
  if (allowed >= static_cast<long long>(count)) {
    const ssize_t n = real(fd, data, count);
    account(n);
    return n;
  }
  // The write crosses the limit: what still fits goes to the file, then the disk is full or the
  // process dies.
  const ssize_t n = allowed > 0 ? real(fd, data, static_cast<size_t>(allowed)) : 0;
  account(n);
  if (kill_after >= 0 && written >= kill_after) ::raise(SIGKILL);
  if (n > 0) return n;
  if (error_after >= 0 && written >= error_after) {
    write_error_given = true;
    errno = EIO;
    return -1;
  }
  errno = ENOSPC;
  return -1;
}

// A reservation of space for a file takes space as a write that grows the file would.
static int reserve(const char* name, int fd, off_t offset, off_t length) {
  const long long limit = numberFrom("FAILING_IO_WRITE_LIMIT");
  struct stat status;
  if (limit >= 0 && isRegularFile(fd, status)) {
    const long long growth = std::max(
        0LL, static_cast<long long>(offset + length) - static_cast<long long>(status.st_size));
    if (growth > limit - grown) return ENOSPC;
    grown += growth;
  }
  return next<int (*)(int, off_t, off_t)>(name)(fd, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
  return reserve("posix_fallocate", fd, offset, length);
}

int posix_fallocate64(int fd, off_t offset, off_t length) {
  return reserve("posix_fallocate64", fd, offset, length);
}

int rename(const char* from, const char* to) {
  if (!mayRename(to)) return -1;
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int from_directory, const char* from, int to_directory, const char* to) {
  if (!mayRename(to)) return -1;
  return next<int (*)(int, const char*, int, const char*)>("renameat")(from_directory, from,
                                                                       to_directory, to);
}

int renameat2(int from_directory, const char* from, int to_directory, const char* to,
              unsigned int flags) {
#ifdef RENAME_EXCHANGE
  if ((flags & RENAME_EXCHANGE) && failing("no-swap")) {
    errno = EINVAL;
    return -1;
  }
#endif
  if (!mayRename(to)) return -1;
  return next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(
      from_directory, from, to_directory, to, flags);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openWith("open", path, flags, args);
  va_end(args);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openWith("open64", path, flags, args);
  va_end(args);
  return fd;
}

int openat(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openAtWith("openat", folder, path, flags, args);
  va_end(args);
  return fd;
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openAtWith("openat64", folder, path, flags, args);
  va_end(args);
  return fd;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                   void* argument) {
  if (failing("thread")) return EAGAIN;
  using CreateFn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  return next<CreateFn>("pthread_create")(thread, attributes, start, argument);
}

}  // extern "C"
