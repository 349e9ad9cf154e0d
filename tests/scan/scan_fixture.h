// Shared fixture of the scan's work tests: a real database file, a real
// folder tree under data/, a recording reporter, a fresh scan state and a
// scan clock that stands still until the scan asks to wait for the next
// second, so that "within the same second" is exact and no test sleeps.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "scan/scan_tag.h"
#include "store/db.h"
#include "store/pathlevel.h"
#include "store/schema.h"
#include "store/store.h"
#include "tests/support/db_fixture.h"
#include "tests/support/file_rows.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

struct FileRow {
  std::string pathname;
  store::Value l1, l2, l3, l4;
  store::Value hashchecksum;
  store::Value modifytime;
  int64_t filesize = 0;
  store::Value dup_count;
  std::string scan_tag;
};

class ScanTest : public FreshDbTest {
 protected:
  void SetUp() override {
    FreshDbTest::SetUp();
    store::state.filesize_min = 0;
    saved_clock_ = scan::scan_clock();
    scan::scan_clock().now = [this] { return clock_base_ + seconds; };
    scan::scan_clock().wait_next_second = [this](const std::function<void()>&) {
      ++seconds;
      ++waits;
    };
    data = tmp.mkdir("data") + platform::kPathSeparator;
  }
  void TearDown() override { scan::scan_clock() = saved_clock_; }

  // row() and put_row() take paths with '/' between the names below data
  // (data + "sub/f"), as the system's form on Windows.
  std::optional<FileRow> row(const std::string& filename) {
    store::Row r = db->query_one(
        "select pathname, pathnamel1, pathnamel2, pathnamel3, pathnamel4, hashchecksum, modifytime, filesize, "
        "dup_count, scan_tag from target_file where filename = ?",
        {test_files::native(filename)});
    if (r.empty()) return std::nullopt;
    return FileRow{store::as_text(r[0]), r[1], r[2], r[3], r[4], r[5], r[6], store::as_int(r[7]), r[8],
                   store::as_text(r[9])};
  }
  int64_t count_rows() { return store::as_int(db->query_one("select count(*) from target_file")[0]); }
  std::string digest(const std::string& filename) {
    auto r = row(filename);
    return r ? store::as_text(r->hashchecksum) : "<no row>";
  }

  // A row as the scan would have written it, for tests that start from data.
  void put_row(const std::string& filename, int64_t size, const store::Value& hash,
               const store::Value& dup_count = store::kNoValue, const std::string& tag = "2000-01-01 00:00:00") {
    add_row(filename, size, hash, dup_count, tag);
    db->commit();
  }
  // put_row without the commit, for tables of many rows.
  void add_row(const std::string& filename, int64_t size, const store::Value& hash,
               const store::Value& dup_count = store::kNoValue, const std::string& tag = "2000-01-01 00:00:00") {
    insert_file_row(*db, test_files::native(filename), size, hash, dup_count, 0.0, tag);
  }

  RecordingReporter rep;
  std::string data;  // the scanned tree, a folder key
  // The tag text of the fake clock's second now + offset.
  std::string clock_text(int offset = 0) const { return scan::scan_tag_text(clock_base_ + seconds + offset); }
  int seconds = 0;  // the fake clock's offset
  int waits = 0;    // how often a scan or recount waited for a fresh second

 private:
  std::time_t clock_base_ = 1900000000;
  scan::ScanClock saved_clock_;
};
