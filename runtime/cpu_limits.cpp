/*
 * Turns the limits that the system states as masks and text into CPU counts and cgroup paths.
 * cpus_of_cpu_max splits its text at the first blank and passes both halves to cpus_of_quota,
 * which takes nothing but whole numbers. cgroup_path walks the lines in order and returns at the
 * first match. No state is kept, and text that does not parse gives 0 or an empty string.
 */
#include "runtime/cpu_limits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>

namespace platform {

namespace {

// The whole text as a number; false when it holds anything else.
bool whole_number(std::string_view text, int64_t& number) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && stop == end && !text.empty();
}

// Whether the comma-separated `list` holds `name`.
bool listed(std::string_view list, std::string_view name) {
  // For "cpu,cpuacct" the names start at 0 and 4; then `start` becomes 12, past the size of 11,
  // and the loop ends.
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    if (list.substr(start, comma - start) == name) return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace

unsigned cpus_in_mask(const void* mask, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(mask);
  unsigned cpus = 0;
  for (size_t i = 0; i < size; ++i) cpus += static_cast<unsigned>(std::popcount(bytes[i]));
  return cpus;
}

unsigned cpus_of_quota(std::string_view quota, std::string_view period) {
  int64_t microseconds = 0;
  int64_t every = 0;
  if (!whole_number(quota, microseconds) || !whole_number(period, every)) return 0;
  if (microseconds <= 0 || every <= 0) return 0;
  // Adding every - 1 first makes the division round up: 150000 and 100000 give 249999 / 100000 =
  // 2.
  return static_cast<unsigned>((microseconds + every - 1) / every);
}

unsigned cpus_of_cpu_max(std::string_view cpu_max) {
  const size_t blank = cpu_max.find(' ');
  if (blank == std::string_view::npos) return 0;
  return cpus_of_quota(cpu_max.substr(0, blank), cpu_max.substr(blank + 1));
}

std::string cgroup_path(std::string_view proc_self_cgroup, std::string_view controller) {
  for (size_t start = 0; start < proc_self_cgroup.size();) {
    const size_t end = std::min(proc_self_cgroup.find('\n', start), proc_self_cgroup.size());
    const std::string_view line = proc_self_cgroup.substr(start, end - start);
    start = end + 1;
    // hierarchy:controllers:path
    const size_t first = line.find(':');
    // A missing first colon is carried into `second`, so one test skips both kinds of malformed
    // line. Later colons stay part of the path.
    const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view hierarchy = line.substr(0, first);
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const bool wanted = controller.empty() ? hierarchy == "0" && controllers.empty()
                                           : listed(controllers, controller);
    if (wanted) return std::string(line.substr(second + 1));
  }
  return std::string();
}

}  // namespace platform
