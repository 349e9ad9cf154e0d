// Times and sizes of walked paths, read on worker threads and handed back
// in walk order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_id.h"

namespace scan {

// What the recording step reads of one walked path.
struct FileStat {
  bool ok = false;
  double mtime = 0;     // seconds since the epoch
  int64_t size = 0;     // bytes
  platform::FileId id;  // of the file read (links followed)
  std::string reason;   // why it failed, when !ok
};

// The stats of files[begin, end), read by `threads` workers (0: kStatsInFlight)
// and handed back one by one in that order. A worker takes a few
// consecutive paths of one folder at a time, which it looks up relative to
// the folder opened once; the pieces are small, so that every worker has
// work until the end, and the workers run at most `lookahead` paths ahead of
// the caller, so memory stays flat however long the list. Paths are bytes:
// one that is not valid UTF-8 is read like any other.
class StatWorkers {
 public:
  StatWorkers(const std::vector<std::string>& files, size_t begin, size_t end, unsigned threads = 0,
              size_t lookahead = 8192);
  ~StatWorkers();  // stops the workers and waits for them
  StatWorkers(const StatWorkers&) = delete;
  StatWorkers& operator=(const StatWorkers&) = delete;

  // The stat of the next path. While it is not ready, calls idle() about
  // every `interval`.
  FileStat next(const std::function<void()>& idle, std::chrono::milliseconds interval = std::chrono::milliseconds(20));

 private:
  void run();
  void stop_workers();
  size_t piece_end(size_t from) const;

  const std::vector<std::string>& files_;
  const size_t begin_, end_, lookahead_;
  std::mutex m_;
  std::condition_variable work_;  // workers wait here for room ahead
  std::condition_variable done_;  // the caller waits here for its path
  size_t claimed_;                // paths handed to a worker so far (an index into files_)
  size_t taken_;                  // stats handed to the caller so far (an index into files_)
  bool stop_ = false;
  std::vector<FileStat> slots_;  // ring of lookahead_ stats, by index % lookahead_
  std::vector<char> ready_;
  std::vector<std::thread> threads_;
};

// Lookups kept in flight at once: on a network share each one is a round
// trip, and a server answers many side by side; locally they are cheap
// system calls.
constexpr unsigned kStatsInFlight = 16;

// Reads the stats of files[begin, end) with StatWorkers and returns them in
// that order; idle() as StatWorkers::next calls it.
std::vector<FileStat> stat_files(const std::vector<std::string>& files, size_t begin, size_t end,
                                 const std::function<void()>& idle, unsigned threads = 0);

}  // namespace scan
