#include "sitehelpers/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

TEST(OrderedWork, ResultsComeInTheOrderTheJobsStartedWhateverOrderTheyFinishIn) {
  // Later jobs sleep less, so they are done first wherever threads allow it.
  for (unsigned workers : {0u, 1u, 3u}) {
    OrderedWork<int> work(workers);
    int taken = 0;
    for (int job = 0; job < 60; ++job) {
      work.start([job](int& result) {
        std::this_thread::sleep_for(std::chrono::microseconds((60 - job) * 20));
        result = job;
      });
      if (work.size() == 8) {
        EXPECT_EQ(work.takeOldest(), taken++) << workers << " workers";
      }
    }
    while (!work.empty()) EXPECT_EQ(work.takeOldest(), taken++) << workers << " workers";
    EXPECT_EQ(taken, 60);
  }
}

TEST(OrderedWork, TheCallerRunsWaitingJobsWhileTheOldestIsOnAWorker) {
  // The only worker holds the oldest job until the next one is done; only the caller can run
  // that one. A caller that slept instead would leave the oldest job waiting for ever (here,
  // for two seconds, and the test fails).
  OrderedWork<bool> work(1);
  std::promise<void> second_done;
  std::future<void> second = second_done.get_future();
  std::atomic<bool> first_begun{false};
  work.start([&](bool& saw_second) {
    first_begun = true;
    saw_second = second.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  });
  while (!first_begun) std::this_thread::yield();
  const std::thread::id caller = std::this_thread::get_id();
  work.start([&](bool& on_caller) {
    on_caller = std::this_thread::get_id() == caller;
    second_done.set_value();
  });
  EXPECT_TRUE(work.takeOldest());
  EXPECT_TRUE(work.takeOldest());
}

TEST(OrderedWork, TheCallerRunsTheOldestWaitingJobFirst) {
  // With no worker, the caller runs the jobs itself as it takes their results: the result of the
  // first job is ready once the first job alone has run.
  OrderedWork<int> work(0);
  std::vector<int> ran;
  for (int job = 0; job < 3; ++job)
    work.start([&ran, job](int& result) {
      ran.push_back(job);
      result = job;
    });
  EXPECT_EQ(work.takeOldest(), 0);
  EXPECT_EQ(ran, std::vector<int>{0});
  EXPECT_EQ(work.takeOldest(), 1);
  EXPECT_EQ(work.takeOldest(), 2);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

// Jobs started while the workers take them: the ThreadSanitizer build of CI sees any access to the
// waiting jobs that is not guarded; every build sees a job lost or run twice.
TEST(OrderedWork, ManyTinyJobsStartedWhileWorkersTakeThemAreEachRunOnce) {
  OrderedWork<int> work(3);
  std::atomic<int> runs{0};
  long long sum = 0;
  for (int job = 0; job < 10000; ++job) {
    work.start([&runs, job](int& result) {
      runs.fetch_add(1);
      result = job;
    });
    if (work.size() > 64) sum += work.takeOldest();
  }
  while (!work.empty()) sum += work.takeOldest();
  EXPECT_EQ(runs.load(), 10000);
  EXPECT_EQ(sum, 10000LL * 9999 / 2);
}

}  // namespace
