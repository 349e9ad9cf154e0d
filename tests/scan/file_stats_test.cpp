// Stat workers: a keep-alive that ends the work (the window was closed while
// the times and sizes were read) leaves no worker running; the exception
// reaches the caller once the workers are joined.
#include "scan/file_stats.h"

#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

TEST(FileStats, AKeepAliveThatThrowsJoinsTheWorkersAndPassesTheExceptionOn) {
  // Paths in folders that do not exist, far more than the look-ahead; the
  // first wait for a stat calls the keep-alive at once.
  std::vector<std::string> files;
  for (int i = 0; i < 600000; ++i) files.push_back("/nonexistent-twinsweep/" + std::to_string(i) + "/f");
  struct Left {};
  int calls = 0;
  size_t taken = 0;
  {
    scan::StatWorkers workers(files, 0, files.size(), 2, 1024);
    EXPECT_THROW(for (; taken < files.size(); ++taken) workers.next(
                     [&] {
                       ++calls;
                       throw Left{};
                     },
                     std::chrono::milliseconds(0)),
                 Left);
  }
  EXPECT_EQ(1, calls);
  EXPECT_LT(taken, files.size());
}

TEST(FileStats, StatsComeInListOrderAcrossFoldersFailuresAndTheLookAhead) {
  // Long and short runs of one folder, a folder met again, missing files and
  // a missing folder; the list is many times the look-ahead.
  TempDir tmp;
  std::vector<std::string> files;
  std::vector<int64_t> sizes;  // -1: fails
  auto add = [&](const std::string& rel, int64_t size) {
    if (size >= 0) tmp.write(rel, std::string(static_cast<size_t>(size), 'x'));
    files.push_back(tmp / rel);
    sizes.push_back(size);
  };
  for (int i = 0; i < 70; ++i) add("a/f" + std::to_string(i), i % 9 == 4 ? -1 : i);
  add("b/only", 3);
  add("gone/f", -1);
  for (int i = 0; i < 5; ++i) add("a/g" + std::to_string(i), 100 + i);
  for (int i = 0; i < 30; ++i) add("c" + std::to_string(i) + "/f", 200 + i);
  scan::StatWorkers workers(files, 0, files.size(), 3, 16);
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const scan::FileStat st = workers.next({});
    EXPECT_EQ(sizes[i] >= 0, st.ok);
    if (st.ok) EXPECT_EQ(sizes[i], st.size);
    else EXPECT_FALSE(st.reason.empty());
  }
}

}  // namespace
