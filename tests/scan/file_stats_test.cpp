// Stat workers: a keep-alive that ends the work (the window was closed while
// the times and sizes were read) leaves no worker running; the exception
// reaches the caller once the workers are joined.
#include "scan/file_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FileStats, AKeepAliveThatThrowsJoinsTheWorkersAndPassesTheExceptionOn) {
  // Paths in folders that do not exist: each fails slowly enough (an
  // exception of its own) that the wait runs past the first keep-alive.
  std::vector<std::string> files;
  for (int i = 0; i < 600000; ++i) files.push_back("/nonexistent-twinsweep/" + std::to_string(i) + "/f");
  struct Left {};
  int calls = 0;
  EXPECT_THROW(scan::stat_files(files, 0, files.size(),
                             [&] {
                               ++calls;
                               throw Left{};
                             },
                             2),
               Left);
  EXPECT_EQ(1, calls);
}

}  // namespace
