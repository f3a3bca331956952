/*
 * Checks the CPU limit functions on literal masks and texts, so the results do not depend on the
 * machine that runs the tests. Malformed input stands beside valid input, because the functions
 * report it by 0 or an empty string and not by an error.
 */
#include "runtime/cpu_limits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::cgroup_path;
using platform::cpus_in_mask;
using platform::cpus_of_cpu_max;
using platform::cpus_of_quota;

TEST(CpuLimits, MaskCountsEveryBitOfEveryByte) {
  const unsigned char none[16] = {};
  EXPECT_EQ(cpus_in_mask(none, sizeof none), 0u);
  const uint64_t first = 1;
  EXPECT_EQ(cpus_in_mask(&first, sizeof first), 1u);
  const unsigned char spread[] = {0x81, 0x00, 0xFF, 0x10};  // CPUs 0, 7, 16-23, 28
  // The bytes hold 2, 0, 8 and 1 set bits.
  EXPECT_EQ(cpus_in_mask(spread, sizeof spread), 11u);
  const uint64_t wide[2] = {~uint64_t{0}, uint64_t{1} << 63};  // CPUs 0-63 and 127
  EXPECT_EQ(cpus_in_mask(wide, sizeof wide), 65u);
}

TEST(CpuLimits, CpuMaxGivesTheQuotaOverThePeriodRoundedUp) {
  const struct {
    const char* cpu_max;
    unsigned cpus;
  } cases[] = {
      {"max 100000\n", 0},     // no limit
      {"100000 100000\n", 1},  // one CPU
      {"50000 100000\n", 1},   // half a CPU still runs on one
      {"150000 100000\n", 2},  // one and a half keep two busy
      {"400000 100000", 4},    // without the final line end
      {"1000 1000\n", 1},       {"", 0},           {"max\n", 0},      {"100000\n", 0},  // no period
      {"-1 100000\n", 0},       {"0 100000\n", 0}, {"100000 0\n", 0}, {"1x 100000\n", 0},
      {"100000 100000 7\n", 0},
  };
  // The text is added to the message so that a failure names its row.
  for (const auto& c : cases) EXPECT_EQ(cpus_of_cpu_max(c.cpu_max), c.cpus) << c.cpu_max;
}

TEST(CpuLimits, CfsQuotaOfMinusOneIsNoLimit) {
  EXPECT_EQ(cpus_of_quota("-1\n", "100000\n"), 0u);
  EXPECT_EQ(cpus_of_quota("200000\n", "100000\n"), 2u);
  // 250000 + 99999 is 349999, which divided by 100000 gives 3.
  EXPECT_EQ(cpus_of_quota("250000\n", "100000\n"), 3u);
  EXPECT_EQ(cpus_of_quota("", ""), 0u);  // files that could not be read
}

TEST(CpuLimits, CgroupPathOfEachVersion) {
  // The line with hierarchy 0 comes last, so finding it means passing over the three others.
  const char* hybrid =
      "12:pids:/user.slice/user-1000.slice\n"
      "4:cpu,cpuacct:/user.slice\n"
      "1:name=systemd:/user.slice/user-1000.slice/session-2.scope\n"
      "0::/user.slice/user-1000.slice/session-2.scope\n";
  EXPECT_EQ(cgroup_path(hybrid, ""), "/user.slice/user-1000.slice/session-2.scope");
  EXPECT_EQ(cgroup_path(hybrid, "cpu"), "/user.slice");
  // The second name in a list must match as well as the first.
  EXPECT_EQ(cgroup_path(hybrid, "cpuacct"), "/user.slice");
  EXPECT_EQ(cgroup_path(hybrid, "cpuset"), "");
  // A name that only begins like a controller is another one.
  EXPECT_EQ(cgroup_path("5:cpuset:/a\n", "cpu"), "");
  EXPECT_EQ(cgroup_path("0::/\n", ""), "/");
  // Hierarchy 0 lists no controllers, so a lookup by name does not fall back to it.
  EXPECT_EQ(cgroup_path("0::/\n", "cpu"), "");
  EXPECT_EQ(cgroup_path("2:cpu:/docker/abc\n", ""), "");
  EXPECT_EQ(cgroup_path("", ""), "");
  // The first line has no colon and the second only one; both are skipped.
  EXPECT_EQ(cgroup_path("garbage\n0:/x\n", ""), "");
}

}  // namespace
