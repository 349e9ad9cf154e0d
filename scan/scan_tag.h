// Scan tags: the local time as "%Y-%m-%d %H:%M:%S", taken so that no row of
// target_file carries the text yet. A scan or recount marks the rows it wrote
// with its tag and later tells them apart from the rest by it, so a tag that
// an earlier run of the same second (or a clock set back) already wrote
// would make stale rows look fresh.
#pragma once

#include <functional>
#include <string>

class Db;

// The local time text now; tests replace it (and the wait) to drive the
// clock.
struct ScanClock {
  std::function<std::string()> now;
  std::function<void()> wait_next_second;
};
ScanClock& scan_clock();

// The first local time text, from now on, that no target_file row carries.
std::string Fn_New_Scan_Tag(Db& db);
