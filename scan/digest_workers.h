// Digests of a list of files, read and hashed on worker threads and handed
// back one by one in the list's order. The workers touch nothing but the
// files: the caller writes the results, shows texts and logs failures on its
// own thread. They run at most `lookahead` files ahead of the caller, so
// memory stays flat however long the list, and a file is read by one worker
// from start to end while the caller keeps the window alive.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scan/file_digest.h"

namespace scan {

class DigestWorkers {
 public:
  // threads 0: one per core but one. The look-ahead holds a digest per file; the
  // workers are woken once a quarter of it is free, so a larger one wakes
  // them less often (each wake of all 15 workers cost the caller's thread
  // some 45 us; with 256, that was 9% of the digest stage at 400,000 small
  // files).
  // With `sizes` (the recorded size of each file), a worker takes up to
  // eight small files of one folder at a time and looks them up relative to
  // the folder opened once: on a network share the lookups of a small file
  // cost more than its read. Larger files are handed out one at a time.
  DigestWorkers(const std::vector<std::string>& files, unsigned threads = 0, size_t lookahead = 1024,
                const std::vector<int64_t>* sizes = nullptr);
  ~DigestWorkers();  // stops the workers and waits for them
  DigestWorkers(const DigestWorkers&) = delete;
  DigestWorkers& operator=(const DigestWorkers&) = delete;

  // The result of the next file in list order. While it is not ready, calls
  // idle() about every `interval` (the window's keep-alive).
  FileDigest next(const std::function<void()>& idle,
                  std::chrono::milliseconds interval = std::chrono::milliseconds(50));

 private:
  void run();
  size_t piece_end(size_t from) const;

  const std::vector<std::string>& files_;
  const std::vector<int64_t>* sizes_;
  const size_t lookahead_;
  std::mutex m_;
  std::condition_variable work_;  // workers wait here for room ahead
  std::condition_variable done_;  // the caller waits here for its file
  size_t claimed_ = 0;            // files handed to a worker so far
  size_t taken_ = 0;              // results handed to the caller so far
  bool stop_ = false;
  std::atomic<bool> cancel_{false};  // set with stop_, read by the hashing without the lock
  std::vector<FileDigest> slots_;    // ring of lookahead_ results, by index % lookahead_
  std::vector<char> ready_;
  std::vector<std::thread> threads_;
};

}  // namespace scan
