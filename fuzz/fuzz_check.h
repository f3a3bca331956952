// What the fuzz targets share: a check that stops the run with a message when an invariant of the
// code under test does not hold, and a scratch file per fuzzing process for the code that works on
// files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Prints what failed and aborts, so the fuzzer keeps the input that shows it.
#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (false)

// A path that belongs to this process: `name` with the process id, in TMPDIR when it is set (as
// bench/fuzz sets it), or else in memory (/dev/shm) where there is such a folder, since every
// save replaces a file.
inline std::string scratchPath(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp                       ? tmp
                             : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                               : "/tmp";
  return folder + "/fuzz-" + std::to_string(::getpid()) + "-" + name;
}
