// How many CPUs a process may use, worked out from the texts and masks in which the system states
// its limits. Pure functions: the platform layer reads the system's files and masks, and these
// read what they hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The number of CPUs that an affinity mask of `size` bytes allows (one bit for each CPU).
unsigned cpus_in_mask(const void* mask, size_t size);

// The CPUs that a CPU quota of `quota` microseconds in every `period` allows: the quota over the
// period, rounded up, so that 1.5 CPUs' worth of time keeps 2 busy. 0, for no limit, when the
// quota is "max" (cgroup v2) or -1 (cgroup v1), or when either text is not a number.
unsigned cpus_of_quota(std::string_view quota, std::string_view period);

// The CPUs that the text of a cgroup v2 "cpu.max" file allows ("max 100000": no limit, 0;
// "150000 100000": 2). 0 when it states no limit or is not understood.
unsigned cpus_of_cpu_max(std::string_view cpu_max);

// The cgroup of the process, as the text of /proc/self/cgroup names it: with an empty
// `controller`, the cgroup v2 one (the line "0::/path"), else the cgroup v1 one whose hierarchy
// holds that controller ("3:cpu,cpuacct:/path" for "cpu"). Empty when there is none.
std::string cgroup_path(std::string_view proc_self_cgroup, std::string_view controller);

}  // namespace platform
