// A library that black-box tests preload into a program (LD_PRELOAD) to make its steady clock
// predictable. With STEPPING_CLOCK_MS=n in the environment, the first reading of CLOCK_MONOTONIC
// gives 0 and each further reading n milliseconds more than the one before, so that a test can
// say exactly what a program does once a run has taken some time, without waiting for it. Unset,
// every reading goes straight to the system.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

namespace {

long long readings = 0;

}  // namespace

extern "C" int clock_gettime(clockid_t clock, struct timespec* time) {
  using ClockFn = int (*)(clockid_t, struct timespec*);
  static const ClockFn real = reinterpret_cast<ClockFn>(::dlsym(RTLD_NEXT, "clock_gettime"));
  const char* step = std::getenv("STEPPING_CLOCK_MS");
  if (clock != CLOCK_MONOTONIC || !step || !*step) return real(clock, time);
  const long long milliseconds = readings++ * std::atoll(step);
  time->tv_sec = static_cast<time_t>(milliseconds / 1000);
  time->tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
  return 0;
}
