// Stats of walked paths on worker threads.
#include "scan/file_stats.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/file_access.h"
#include "platform/platform.h"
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
  if (!platform::status_of_path(f, platform::Links::follow, st)) throw std::system_error(errno, std::generic_category(), "stat " + f);
  return stat_of(st);
}

// The folder of the paths being read, kept open while consecutive paths
// stay in it: a file's time and size are then read relative to its folder,
// rather than by looking up every folder of its path again.
class FolderCursor {
 public:
  // Throws on every failure.
  FileStat stat_file(const std::string& f) {
    const size_t cut = f.find_last_of(platform::kPathSeparator[0]);
    if (cut == std::string::npos || cut == 0) return stat_path(f);
    enter(f, cut);
    // A folder that cannot be opened: the full path gives the failure.
    if (!fd_) return stat_path(f);
    platform::FileStatus st;
    if (!platform::status_in(fd_, f.c_str() + cut + 1, platform::Links::follow, st))
      throw std::system_error(errno, std::generic_category(), "stat " + f);
    return stat_of(st);
  }

 private:
  // Opens the folder f[0, cut) unless it is the one open already.
  void enter(const std::string& f, size_t cut) {
    if (fd_open_ && folder_.size() == cut && f.compare(0, cut, folder_) == 0) return;
    folder_.assign(f, 0, cut);
    // The folder part as the system names it: a file in a drive's root
    // lies in "C:\", not in "C:" (the drive's working folder).
    fd_ = platform::open_folder(platform::dir_name(f));
    fd_open_ = true;
  }
  std::string folder_;
  platform::FileHandle fd_;
  bool fd_open_ = false;
};

void stat_run(const std::vector<std::string>& files, size_t begin, size_t end, FileStat* out) {
  FolderCursor folders;
  for (size_t i = begin; i < end; ++i) {
    try {
      out[i - begin] = folders.stat_file(files[i]);
    } catch (const std::exception& err) {
      out[i - begin].ok = false;
      out[i - begin].reason = store::failure_reason(err);
    }
  }
}

}  // namespace

std::vector<FileStat> stat_files(const std::vector<std::string>& files, size_t begin, size_t end,
                                    const std::function<void()>& idle, unsigned threads) {
  end = std::min(end, files.size());
  begin = std::min(begin, end);
  std::vector<FileStat> out(end - begin);
  // Runs of this many paths: long enough to share folders, short enough to
  // spread over the workers.
  constexpr size_t kRun = 256;
  const size_t runs = (out.size() + kRun - 1) / kRun;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<size_t>(threads, runs));
  if (threads <= 1) {
    stat_run(files, begin, end, out.data());
    return out;
  }
  std::atomic<size_t> next_run{0};
  std::mutex m;
  std::condition_variable all_done;
  unsigned running = threads;
  std::vector<std::thread> workers;
  workers.reserve(threads);
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (size_t r = next_run++; r < runs; r = next_run++) {
        const size_t from = begin + r * kRun;
        stat_run(files, from, std::min(end, from + kRun), out.data() + (from - begin));
      }
      std::lock_guard<std::mutex> lock(m);
      if (--running == 0) all_done.notify_one();
    });
  auto wait_for_workers = [&](bool keeping_alive) {
    std::unique_lock<std::mutex> lock(m);
    while (!all_done.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; })) {
      lock.unlock();
      if (keeping_alive && idle) idle();
      lock.lock();
    }
  };
  try {
    wait_for_workers(true);
  } catch (...) {
    // The keep-alive ended the work (the window was closed): the workers
    // take no further run and are joined before the stats go.
    next_run = runs;
    wait_for_workers(false);
    for (std::thread& w : workers) w.join();
    throw;
  }
  for (std::thread& w : workers) w.join();
  return out;
}

}  // namespace scan
