// Work done on several threads and handed back in the order it was started, so that a tool can
// work out several pages at once on every core, and still print each page's lines, and act on
// them, in the order in which one thread would have.
//
// The caller's thread is one of the workers: while the result it asks for is not ready, it works
// on a job that no worker has begun instead of sleeping, so a process that may use N CPUs runs
// N - 1 worker threads, and one on a single CPU runs every job on the caller's thread.
//
// Each job owns its result; a job's result is touched only by the thread that runs the job until
// the job is marked done (under the mutex), and only by the caller afterwards. Jobs must not share
// anything that they change.
#pragma once

#include <cassert>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/platform.h"

template <class Result>
class OrderedWork {
 public:
  // `workers` threads beside the caller's; with 0 every job runs on the caller's thread.
  explicit OrderedWork(unsigned workers) {
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
  }
  ~OrderedWork() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    to_do_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // Starts `job`, which fills in its result.
  void start(std::function<void(Result&)> job) {
    auto slot = std::make_shared<Slot>();
    slot->job = std::move(job);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_.push_back(slot);
    }
    started_.push_back(std::move(slot));
    to_do_.notify_one();
  }

  // The jobs started and not yet taken.
  size_t size() const { return started_.size(); }
  bool empty() const { return started_.empty(); }

  // Gives the result of the oldest job not yet taken, once it is done; meanwhile the caller runs
  // jobs that no worker has begun, the oldest first. REQUIRES: !empty().
  Result takeOldest() {
    assert(!empty());
    std::shared_ptr<Slot> slot = std::move(started_.front());
    started_.pop_front();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!slot->done) {
      if (waiting_.empty())
        done_.wait(lock);  // the job is on a worker
      else
        runNext(lock);
    }
    return std::move(slot->result);
  }

  // A number of worker threads that, with the caller's, keeps busy every CPU that the process may
  // use (its affinity mask and CPU quota, see platform::usable_cpus): none on a single CPU.
  static unsigned workersForThisMachine() { return platform::usable_cpus() - 1; }

 private:
  struct Slot {
    std::function<void(Result&)> job;
    Result result;
    bool done = false;  // guarded by mutex_
  };

  // Takes the oldest job that no thread has begun, runs it without the lock and marks it done.
  // REQUIRES: `lock` holds mutex_ and waiting_ is not empty; it holds mutex_ again on return.
  void runNext(std::unique_lock<std::mutex>& lock) {
    assert(lock.owns_lock() && lock.mutex() == &mutex_ && !waiting_.empty());
    std::shared_ptr<Slot> slot = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    slot->job(slot->result);
    lock.lock();
    slot->done = true;
  }

  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      to_do_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;  // stopping, and nothing left to do
      runNext(lock);
      done_.notify_all();
    }
  }

  std::vector<std::thread> workers_;
  std::deque<std::shared_ptr<Slot>> started_;  // the caller's own: every job not yet taken
  std::mutex mutex_;
  std::condition_variable to_do_;
  std::condition_variable done_;
  std::deque<std::shared_ptr<Slot>> waiting_;  // jobs no thread has begun
  bool stopping_ = false;
};
