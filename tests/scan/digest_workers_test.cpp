// Digest worker threads: results come back in the list's order whatever
// order the workers finish in, also with a look-ahead far smaller than the
// list, and the caller is kept alive while it waits.
#include "scan/digest_workers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using DigestWorkersTest = FileTest;

TEST_F(DigestWorkersTest, ResultsInListOrderForEveryLookAheadAndThreadCount) {
  std::vector<std::string> files;
  for (int i = 0; i < 120; ++i) {
    // Large and small files mixed, and some that do not exist.
    const std::string name = "f" + std::to_string(i);
    if (i % 11 == 5) files.push_back(tmp / ("missing" + std::to_string(i)));
    else files.push_back(tmp.write(name, std::string(static_cast<size_t>(i % 3 == 0 ? 300000 : i), 'x' + i % 3)));
  }
  std::vector<scan::FileDigest> want;
  for (const std::string& f : files) want.push_back(scan::hash_file(f));

  // With the sizes, the small files go to the workers a few at a time.
  std::vector<int64_t> sizes;
  for (int i = 0; i < 120; ++i) sizes.push_back(i % 3 == 0 ? 300000 : i);
  struct Case {
    unsigned threads;
    size_t lookahead;
    bool with_sizes;
  };
  for (Case c : {Case{1, 1, false}, Case{8, 1, false}, Case{8, 3, false}, Case{3, 256, false}, Case{0, 16, false},
                 Case{1, 1, true}, Case{8, 3, true}, Case{3, 256, true}}) {
    scan::DigestWorkers workers(files, c.threads, c.lookahead, c.with_sizes ? &sizes : nullptr);
    for (size_t i = 0; i < files.size(); ++i) {
      scan::FileDigest got = workers.next([] {});
      EXPECT_EQ(want[i].failed, got.failed) << files[i] << " threads " << c.threads << " lookahead " << c.lookahead;
      EXPECT_EQ(want[i].digest, got.digest) << files[i];
    }
  }
}

TEST_F(DigestWorkersTest, StoppingBeforeTheEndLeavesNoThreadBehind) {
  std::vector<std::string> files;
  for (int i = 0; i < 50; ++i) files.push_back(tmp.write("f" + std::to_string(i), std::string(100000, 'a')));
  scan::DigestWorkers workers(files, 4, 8);
  workers.next([] {});
  // The destructor stops and joins the workers with results still pending.
}

// The caller leaves while a worker reads a huge file (the window was closed
// during its digest): the read is given up, so the workers are joined at
// once and not after the whole file.
TEST_F(DigestWorkersTest, LeavingDuringAHugeFileDoesNotWaitForItsRead) {
  const std::string huge = tmp / "huge";
  {
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, std::uintmax_t{16} << 30);  // sparse: 16 GiB to hash, none on disk
  }
  const std::vector<std::string> files = {huge};
  struct Left {};
  const auto start = std::chrono::steady_clock::now();
  {
    scan::DigestWorkers workers(files, 1, 1);
    int waits = 0;
    EXPECT_THROW(workers.next([&] {
      if (++waits == 4) throw Left{};
    }),
                 Left);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
