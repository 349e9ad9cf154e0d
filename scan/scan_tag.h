// Scan tags: the local time as "%Y-%m-%d %H:%M:%S", taken so that no row of
// target_file carries the text yet. A scan or recount marks the rows it wrote
// with its tag and later tells them apart from the rest by it, so a tag that
// an earlier run of the same second (or a clock set back) already wrote
// would make stale rows look fresh.
#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <string>

namespace store {
class Db;
}  // namespace store

namespace scan {

// The clock the tags are read from, in whole seconds since the epoch, and
// the wait for its next second; tests replace both to drive the clock. The
// default reads and sleeps on the same clock, so the second read after the
// wait is always the next one.
struct ScanClock {
  std::function<std::time_t()> now;
  // Calls idle (when set) about every 50 ms while it waits.
  std::function<void(const std::function<void()>& idle)> wait_next_second;
};
ScanClock& scan_clock();

// The tag text of second t.
std::string scan_tag_text(std::time_t t);

// The first of the texts of the clock's current second and of the second
// after it that no target_file row carries; when both are taken, waits for
// the next second and tries again. A scan's recount usually follows it
// within the same second, and takes the next second's text at once rather
// than waiting for it; a tag is thus never more than one second ahead.
// idle (when set) is called about every 50 ms of a wait: the window's
// keep-alive.
std::string new_scan_tag(store::Db& db, const std::function<void()>& idle = {});

// The texts of the clock's current second and of the second after it, the
// first two that new_scan_tag tries.
std::array<std::string, 2> scan_tag_candidates();

// What new_scan_tag returns, for a caller that has found out itself
// whether a row carries each of the candidates (on a pass over the table
// that it makes anyway): the first candidate no row carries, or, when both
// are carried, new_scan_tag after the wait for the next second.
std::string new_scan_tag(store::Db& db, const std::array<std::string, 2>& candidates,
                         const std::array<bool, 2>& carried, const std::function<void()>& idle = {});

}  // namespace scan
