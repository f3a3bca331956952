// Work done on worker threads and handed back in the order it was started, so that a tool can
// work out several pages at once on every core, and still print each page's lines, and act on
// them, in the order in which one thread would have.
//
// Each job owns its result; the caller's thread never touches a job's result before the job is
// done, and a worker never touches it after. Jobs must not share anything that they change.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

template <class Result>
class OrderedWork {
 public:
  // `threads` workers; with 0 every job runs on the caller's thread when it is started.
  explicit OrderedWork(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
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
    if (workers_.empty()) {
      slot->job(slot->result);
      slot->done = true;
      started_.push_back(std::move(slot));
      return;
    }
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

  // Waits for the oldest job not yet taken and gives its result. REQUIRES: !empty().
  Result takeOldest() {
    std::shared_ptr<Slot> slot = std::move(started_.front());
    started_.pop_front();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return slot->done; });
    return std::move(slot->result);
  }

  // A number of workers that keeps every core busy: one per core the system reports.
  static unsigned threadsForThisMachine() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
  }

 private:
  struct Slot {
    std::function<void(Result&)> job;
    Result result;
    bool done = false;  // guarded by mutex_ while workers run
  };

  void work() {
    for (;;) {
      std::shared_ptr<Slot> slot;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        to_do_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and nothing left to do
        slot = std::move(waiting_.front());
        waiting_.pop_front();
      }
      slot->job(slot->result);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slot->done = true;
      }
      done_.notify_all();
    }
  }

  std::vector<std::thread> workers_;
  std::deque<std::shared_ptr<Slot>> started_;  // the caller's own: every job not yet taken
  std::mutex mutex_;
  std::condition_variable to_do_;
  std::condition_variable done_;
  std::deque<std::shared_ptr<Slot>> waiting_;  // jobs no worker has begun
  bool stopping_ = false;
};
