// Unique scan tags.
#include "scan/scan_tag.h"

#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "store/db.h"

static ScanClock make_default_clock() {
  ScanClock c;
  c.now = [] { return platform::local_time_text(); };
  c.wait_next_second = [] {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto next = time_point_cast<seconds>(now) + seconds(1);
    std::this_thread::sleep_until(next + milliseconds(2));
  };
  return c;
}

ScanClock& scan_clock() {
  static ScanClock c = make_default_clock();
  return c;
}

std::string Fn_New_Scan_Tag(Db& db) {
  for (;;) {
    std::string tag = scan_clock().now();
    if (db.query("select 1 from target_file where scan_tag = ? limit 1", {tag}).empty()) return tag;
    scan_clock().wait_next_second();
  }
}
