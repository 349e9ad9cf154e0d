// Stats of walked paths on worker threads.
#include "scan/file_stats.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>

#include "platform/file_access.h"
#include "platform/platform.h"
#include "scan/folder_cursor.h"
#include "scan/worker_threads.h"
#include "store/format.h"

namespace scan {

namespace {

FileStat stat_of(const platform::FileStatus& st) {
  FileStat s;
  s.ok = true;
  s.mtime = platform::mtime_seconds(st);
  s.size = st.size;
  s.id = st.id;
  return s;
}

// Reads the time and size of f by its full path. Throws on every failure.
FileStat stat_path(const std::string& f) {
  platform::FileStatus st;
  if (!platform::status_of_path(f, platform::Links::follow, st))
    throw std::system_error(errno, std::generic_category(), "stat " + f);
  return stat_of(st);
}

// Reads the time and size of f, relative to its folder where it can.
// Throws on every failure.
FileStat stat_file(FolderCursor& folders, const std::string& f) {
  size_t name_at = 0;
  const platform::FileHandle* folder = folders.folder_of(f, name_at);
  if (!folder) return stat_path(f);
  platform::FileStatus st;
  if (!platform::status_in(*folder, f.c_str() + name_at, platform::Links::follow, st))
    throw std::system_error(errno, std::generic_category(), "stat " + f);
  return stat_of(st);
}

}  // namespace

StatWorkers::StatWorkers(const std::vector<std::string>& files, size_t begin, size_t end, unsigned threads,
                         size_t lookahead)
    : files_(files),
      begin_(std::min(begin, std::min(end, files.size()))),
      end_(std::min(end, files.size())),
      lookahead_(std::max<size_t>(1, lookahead)),
      claimed_(begin_),
      taken_(begin_),
      slots_(std::min(lookahead_, end_ - begin_)),
      ready_(slots_.size(), 0) {
  if (threads == 0) threads = kStatsInFlight;
  // Pieces are at least a folder's worth or kPiece paths: no more workers
  // than there can be pieces.
  threads = static_cast<unsigned>(std::min<size_t>(threads, end_ - begin_));
  start_workers(
      threads_, threads, [this] { run(); }, [this] { stop_workers(); });
}

StatWorkers::~StatWorkers() { stop_workers(); }

void StatWorkers::stop_workers() { end_workers(m_, stop_, work_, threads_); }

// The end of the piece that begins at `from`: up to kPiece paths, all in
// the folder of the first, and no further than the room ahead allows.
size_t StatWorkers::piece_end(size_t from) const {
  constexpr size_t kPiece = 32;
  const size_t last = std::min({end_, from + kPiece, taken_ + lookahead_});
  const std::string& first = files_[from];
  const size_t cut = first.find_last_of(platform::kPathSeparator[0]);
  size_t to = from + 1;
  if (cut == std::string::npos) return to;
  while (to < last) {
    const std::string& f = files_[to];
    if (!directly_in_folder_of(f, first, cut)) break;
    ++to;
  }
  return to;
}

void StatWorkers::run() {
  // Kept from piece to piece: the next piece is often in the same folder.
  FolderCursor folders;
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || (claimed_ < end_ && claimed_ < taken_ + lookahead_); });
    if (stop_) return;
    const size_t from = claimed_;
    const size_t to = piece_end(from);
    claimed_ = to;
    lock.unlock();
    // The slots of a claimed piece are this worker's until it marks them
    // ready: the caller took their earlier stats already.
    for (size_t i = from; i < to; ++i) {
      FileStat& out = slots_[(i - begin_) % lookahead_];
      try {
        out = stat_file(folders, files_[i]);
      } catch (const std::exception& err) {
        out = FileStat{};
        out.reason = store::failure_reason(err);
      }
    }
    lock.lock();
    for (size_t i = from; i < to; ++i) ready_[(i - begin_) % lookahead_] = 1;
    if (from <= taken_ && taken_ < to) done_.notify_one();
  }
}

FileStat StatWorkers::next(const std::function<void()>& idle, std::chrono::milliseconds interval) {
  std::unique_lock<std::mutex> lock(m_);
  const size_t slot = (taken_ - begin_) % lookahead_;
  wait_for_slot(lock, ready_, slot, work_, done_, idle, interval);
  FileStat result = std::move(slots_[slot]);
  ready_[slot] = 0;
  ++taken_;
  // Workers waiting for room are woken once a quarter of the look-ahead is
  // free, not after every stat.
  const bool wake = (taken_ - begin_) % std::max<size_t>(1, lookahead_ / 4) == 0;
  lock.unlock();
  if (wake) work_.notify_all();
  return result;
}

std::vector<FileStat> stat_files(const std::vector<std::string>& files, size_t begin, size_t end,
                                 const std::function<void()>& idle, unsigned threads) {
  StatWorkers workers(files, begin, end, threads);
  end = std::min(end, files.size());
  begin = std::min(begin, end);
  std::vector<FileStat> out;
  out.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) out.push_back(workers.next(idle));
  return out;
}

}  // namespace scan
