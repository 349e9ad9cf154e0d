// Worker threads for the file digests.
#include "scan/digest_workers.h"
#include "scan/worker_threads.h"

#include <algorithm>

#include "platform/platform.h"
#include "scan/folder_cursor.h"

namespace scan {

DigestWorkers::DigestWorkers(const std::vector<std::string>& files, unsigned threads, size_t lookahead,
                             const std::vector<int64_t>* sizes)
    : files_(files),
      sizes_(sizes && sizes->size() == files.size() ? sizes : nullptr),
      lookahead_(std::max<size_t>(1, lookahead)),
      slots_(lookahead_),
      ready_(lookahead_, 0) {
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

// The end of the piece of files that begins at `from`: the small files of
// one folder that follow it, up to eight and no further than the room
// ahead allows; one file when it is no small one.
size_t DigestWorkers::piece_end(size_t from) const {
  constexpr size_t kPiece = 8;
  constexpr int64_t kSmall = int64_t{256} << 10;
  size_t to = from + 1;
  if (!sizes_ || (*sizes_)[from] > kSmall) return to;
  const std::string& first = files_[from];
  const size_t cut = first.find_last_of(platform::kPathSeparator[0]);
  if (cut == std::string::npos) return to;
  const size_t last = std::min({files_.size(), from + kPiece, taken_ + lookahead_});
  while (to < last && (*sizes_)[to] <= kSmall) {
    const std::string& f = files_[to];
    if (!directly_in_folder_of(f, first, cut)) break;
    ++to;
  }
  return to;
}

void DigestWorkers::run() {
  // Kept from file to file: the next one is often in the same folder.
  FolderCursor folders;
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || (claimed_ < files_.size() && claimed_ < taken_ + lookahead_); });
    if (stop_) return;
    const size_t from = claimed_;
    const size_t to = piece_end(from);
    claimed_ = to;
    for (size_t i = from; i < to && !cancel_; ++i) {
      lock.unlock();
      FileDigest result = hash_file(files_[i], &cancel_, &folders);
      lock.lock();
      // Each result goes out as it is done, not at the end of the piece.
      slots_[i % lookahead_] = std::move(result);
      ready_[i % lookahead_] = 1;
      if (i == taken_) done_.notify_one();
    }
  }
}

FileDigest DigestWorkers::next(const std::function<void()>& idle, std::chrono::milliseconds interval) {
  std::unique_lock<std::mutex> lock(m_);
  const size_t slot = taken_ % lookahead_;
  wait_for_slot(lock, ready_, slot, work_, done_, idle, interval);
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
