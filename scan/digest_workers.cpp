// Worker threads for the file digests.
#include "scan/digest_workers.h"

#include <algorithm>

namespace scan {

DigestWorkers::DigestWorkers(const std::vector<std::string>& files, unsigned threads, size_t lookahead)
    : files_(files), lookahead_(std::max<size_t>(1, lookahead)), slots_(lookahead_), ready_(lookahead_, 0) {
  // One core stays with the caller's thread, which writes every result and
  // so sets the stage's pace. With a worker on every core as well, the
  // caller now and then waited a millisecond for the next result (its worker
  // preempted, most likely); whole first scans of 20,000 and 100,000 files
  // were 6-7% faster with one worker fewer on 15 cores.
  if (threads == 0) {
    const unsigned cores = std::thread::hardware_concurrency();  // 0 when unknown
    threads = cores > 1 ? cores - 1 : 1;
  }
  threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(1, files.size())));
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

DigestWorkers::~DigestWorkers() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  // A file being read is given up too: the caller takes no more results,
  // and a huge one would hold its worker (and the program's end) for long.
  cancel_ = true;
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void DigestWorkers::run() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || (claimed_ < files_.size() && claimed_ < taken_ + lookahead_); });
    if (stop_) return;
    const size_t i = claimed_++;
    lock.unlock();
    FileDigest result = hash_file(files_[i], &cancel_);
    lock.lock();
    slots_[i % lookahead_] = std::move(result);
    ready_[i % lookahead_] = 1;
    if (i == taken_) done_.notify_one();
  }
}

FileDigest DigestWorkers::next(const std::function<void()>& idle, std::chrono::milliseconds interval) {
  std::unique_lock<std::mutex> lock(m_);
  const size_t slot = taken_ % lookahead_;
  while (!ready_[slot]) {
    // Workers may all be asleep waiting for room: wake them before waiting.
    lock.unlock();
    work_.notify_all();
    lock.lock();
    if (done_.wait_for(lock, interval, [&] { return ready_[slot] != 0; })) break;
    lock.unlock();
    idle();
    lock.lock();
  }
  FileDigest result = std::move(slots_[slot]);
  ready_[slot] = 0;
  ++taken_;
  // Wake the workers in batches, once a quarter of the look-ahead is free,
  // rather than after every result.
  const bool wake = taken_ % std::max<size_t>(1, lookahead_ / 4) == 0;
  lock.unlock();
  if (wake) work_.notify_all();
  return result;
}

}  // namespace scan
