// Shared fixture of page 3's work tests: a real database file, real files
// under a temporary folder recorded as the scan records them (real size,
// modification time and SHA-512), a duplicate recount and a recording
// reporter.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "scan/dup_finder.h"
#include "scan/hash.h"
#include "store/db.h"
#include "store/pathlevel.h"
#include "store/schema.h"
#include "store/store.h"
#include "tests/support/db_fixture.h"
#include "tests/support/file_rows.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/stat_time.h"
#include "tests/support/test_files.h"
#include "tests/support/temp_dir.h"

class Page3DbTest : public FreshDbTest {
 protected:
  void SetUp() override {
    FreshDbTest::SetUp();
    // Commits that do not wait for the disk: the tests commit often and
    // never pull the power.
    db->execute("PRAGMA synchronous = OFF");
    store::state.filesize_min = 0;
    root = tmp.path() + platform::kPathSeparator;
  }
  void TearDown() override { store::state.filesize_min = 0; }

  // The helpers below take paths and keys with '/' between the names below
  // root (root + "x/y/"), as the system's form (native) on Windows.

  // A row for `path` as the scan writes it; no file on disk needed.
  void put(const std::string& path, int64_t size, const store::Value& hash,
           const store::Value& dup_count = store::kNoValue, double mtime = 0.0) {
    insert_file_row(*db, test_files::native(path), size, hash, dup_count, mtime);
    db->commit();
  }

  // A real file under the temporary folder with its row: real size, time and
  // digest. Returns its full path.
  std::string add(const std::string& rel, const std::string& content) {
    std::string path = tmp.write(rel, content);
    const double mtime = recorded_mtime(path);
    put(path, test_files::file_size(path), scan::recorded_digest(rep, path), store::kNoValue, mtime);
    return path;
  }

  // The program's own duplicate recount, its texts kept out of rep.
  void recount() {
    RecordingReporter quiet;
    scan::count_duplicates(*db, quiet, store::state.filesize_min);
  }

  void mark(const std::string& key) {
    db->execute("insert into target_path (pathname) values (?)", {test_files::native(key)});
    db->commit();
  }

  std::optional<int64_t> dup_count(const std::string& path) {
    store::Row r = db->query_one("select dup_count from target_file where filename = ?", {test_files::native(path)});
    if (r.empty()) return std::nullopt;
    return store::as_int(r[0]);
  }
  bool has_row(const std::string& path) {
    return !db->query_one("select 1 from target_file where filename = ?", {test_files::native(path)}).empty();
  }
  bool cached(const std::string& key) {
    return !db->query_one("select 1 from path_stat where pathname = ?", {test_files::native(key)}).empty();
  }
  void cache(const std::string& key) {
    db->execute(
        "insert into path_stat (pathname, dup_count, subdir_count, alldir_count, file_count, hashchecksum_count) "
        "values (?, 0, 0, 0, 0, 0)",
        {test_files::native(key)});
    db->commit();
  }

  RecordingReporter rep;
  std::string root;  // the temporary folder as a folder key
};

// A digest of 128 hexadecimal characters that begins with `head`.
inline std::string digest_of(const std::string& head) {
  std::string d = head + std::string(128, '0');
  d.resize(128);
  return d;
}
