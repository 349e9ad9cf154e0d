// The start and the end of a pool of worker threads, as the scan's pools
// (folder listings, file statistics, digests) share them, and the caller's
// wait for a result slot: the owner keeps its threads, its lock, its
// wake-ups and its stop flag; these steps are the same for each.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace scan {

// Starts `count` threads running `body`. When one cannot be started,
// `stop_all` (which ends and joins those that did) runs and the error goes
// on: a constructor that throws runs no destructor to do it.
inline void start_workers(std::vector<std::thread>& threads, unsigned count, const std::function<void()>& body,
                          const std::function<void()>& stop_all) {
  threads.reserve(count);
  try {
    for (unsigned i = 0; i < count; ++i) threads.emplace_back(body);
  } catch (...) {
    stop_all();
    throw;
  }
}

// Sets the stop flag under the pool's lock, wakes every worker and joins
// them all.
inline void end_workers(std::mutex& m, bool& stop, std::condition_variable& wake, std::vector<std::thread>& threads) {
  {
    std::lock_guard<std::mutex> lock(m);
    stop = true;
  }
  wake.notify_all();
  for (std::thread& t : threads)
    if (t.joinable()) t.join();
}

// Waits, holding `lock` on return, until the worker that owns `slot` has
// marked it in `ready`. The workers are woken first, since all of them may
// be waiting for room; idle() runs, with the lock given up, each time
// `interval` passes without the slot becoming ready.
inline void wait_for_slot(std::unique_lock<std::mutex>& lock, const std::vector<char>& ready, size_t slot,
                          std::condition_variable& work, std::condition_variable& done,
                          const std::function<void()>& idle, std::chrono::milliseconds interval) {
  while (!ready[slot]) {
    lock.unlock();
    work.notify_all();
    lock.lock();
    if (done.wait_for(lock, interval, [&] { return ready[slot] != 0; })) break;
    lock.unlock();
    if (idle) idle();
    lock.lock();
  }
}

}  // namespace scan
