// Times and sizes of walked paths, read on worker threads a window at a
// time and handed back in walk order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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

// Reads the stats of files[begin, end) with `threads` workers (0: one per
// core) and returns them in that order. Each worker takes a contiguous run
// of paths, so the folder of consecutive paths is looked up once. While it
// waits, the calling thread runs idle() about every 50 ms. Paths are bytes:
// one that is not valid UTF-8 is read like any other.
std::vector<FileStat> stat_files(const std::vector<std::string>& files, size_t begin, size_t end,
                                    const std::function<void()>& idle, unsigned threads = 0);

}  // namespace scan
