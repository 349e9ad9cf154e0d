// The start and the end of a pool of worker threads, as the scan's pools
// (folder listings, file statistics) share them: the owner keeps its
// threads, its lock, its wake-up and its stop flag; these two steps are the
// same for each.
#pragma once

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

}  // namespace scan
