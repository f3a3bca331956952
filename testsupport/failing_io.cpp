// A library that black-box tests preload into a program (LD_PRELOAD) to make the disk misbehave
// on purpose. It stands in front of a few C library calls and, as told by environment variables,
// makes them fail; unset, every call goes straight through.
//
//   FAILING_IO_WRITE_LIMIT=n   writes to regular files (not standard output or error) take n bytes
//                              in all, then fail with "no space left on device"
//   FAILING_IO_KILL_AFTER=n    as above, but once n bytes are written the process kills itself
//                              (SIGKILL), leaving whatever it was writing half done
//   FAILING_IO_FAIL=calls      the named calls fail at once: any of "rename",
//                              "mkstemp" (no space left) and "mkstemp-denied" (permission denied),
//                              separated by commas
//   FAILING_IO_REMOVE_ON_OPEN=s  opening a path that contains s first removes that file, as if
//                              another program had removed it just before
//   FAILING_IO_DENY_OPEN=s     opening a path that contains s fails with "permission denied"
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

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

long long written = 0;  // bytes written to regular files so far

bool isRegularFile(int fd) {
  struct stat status;
  return fd > 2 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// The calls through which a path is opened; a removal or a refusal happens before the real one.
bool refuseOpen(const char* path) {
  if (pathMatches("FAILING_IO_REMOVE_ON_OPEN", path)) ::unlink(path);
  if (pathMatches("FAILING_IO_DENY_OPEN", path)) {
    errno = EACCES;
    return true;
  }
  return false;
}

using OpenFn = int (*)(const char*, int, ...);

int openWith(const char* name, const char* path, int flags, va_list args) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) mode = static_cast<mode_t>(va_arg(args, int));
  if (refuseOpen(path)) return -1;
  return next<OpenFn>(name)(path, flags, mode);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t count) {
  using WriteFn = ssize_t (*)(int, const void*, size_t);
  static const WriteFn real = next<WriteFn>("write");
  const long long limit = numberFrom("FAILING_IO_WRITE_LIMIT");
  const long long kill_after = numberFrom("FAILING_IO_KILL_AFTER");
  if ((limit < 0 && kill_after < 0) || !isRegularFile(fd)) return real(fd, data, count);

  const long long allowed = (limit >= 0 ? limit : kill_after) - written;
  if (allowed >= static_cast<long long>(count)) {
    ssize_t n = real(fd, data, count);
    if (n > 0) written += n;
    return n;
  }
  // The write crosses the limit: what still fits goes to the file, then the disk is full or the
  // process dies.
  ssize_t n = allowed > 0 ? real(fd, data, static_cast<size_t>(allowed)) : 0;
  if (kill_after >= 0) ::raise(SIGKILL);
  if (n > 0) {
    written += n;
    return n;
  }
  errno = ENOSPC;
  return -1;
}

int rename(const char* from, const char* to) {
  if (failing("rename")) {
    errno = EIO;
    return -1;
  }
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int mkstemp(char* pattern) {
  if (failing("mkstemp")) {
    errno = ENOSPC;
    return -1;
  }
  if (failing("mkstemp-denied")) {
    errno = EACCES;
    return -1;
  }
  return next<int (*)(char*)>("mkstemp")(pattern);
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

}  // extern "C"
