// Unique scan tags.
#include "scan/scan_tag.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "store/db.h"

namespace scan {

static ScanClock make_default_clock() {
  using std::chrono::system_clock;
  ScanClock c;
  // time() may lag the clock that sleep_until wakes on by up to a kernel
  // tick, so the second is read from system_clock itself.
  c.now = [] { return system_clock::to_time_t(system_clock::now()); };
  c.wait_next_second = [](const std::function<void()>& idle) {
    using namespace std::chrono;
    // Slept in short slices, so the window keeps drawing through the wait.
    const system_clock::time_point next = time_point_cast<seconds>(system_clock::now()) + seconds(1);
    for (;;) {
      const auto now = system_clock::now();
      if (now >= next) return;
      std::this_thread::sleep_until(std::min<system_clock::time_point>(next, now + milliseconds(50)));
      if (idle && system_clock::now() < next) idle();
    }
  };
  return c;
}

ScanClock& scan_clock() {
  static ScanClock c = make_default_clock();
  return c;
}

std::string scan_tag_text(std::time_t t) { return platform::local_time_text(t); }

std::array<std::string, 2> scan_tag_candidates() {
  const std::time_t now = scan_clock().now();
  return {scan_tag_text(now), scan_tag_text(now + 1)};
}

std::string new_scan_tag(store::Db& db, const std::function<void()>& idle) {
  for (;;) {
    for (std::string& tag : scan_tag_candidates())
      if (db.query("select 1 from target_file where scan_tag = ? limit 1", {tag}).empty()) return std::move(tag);
    scan_clock().wait_next_second(idle);
  }
}

std::string new_scan_tag(store::Db& db, const std::array<std::string, 2>& candidates,
                         const std::array<bool, 2>& carried, const std::function<void()>& idle) {
  for (size_t i = 0; i < candidates.size(); ++i)
    if (!carried[i]) return candidates[i];
  scan_clock().wait_next_second(idle);
  return new_scan_tag(db, idle);
}

}  // namespace scan
