// A scan or a delete run killed with SIGKILL at any point leaves a database
// that opens, passes SQLite's integrity check and keeps every committed row;
// the next start works, and a rescan brings the database back in line with
// the disk. A killed delete run never leaves a file deleted that its rows
// still claim, beyond what the next scan finds gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "cleanup/clean_process.h"
#include "tests/reliability/reliability_fixture.h"

namespace fs = std::filesystem;

// The status text whose arrival kills the run.
struct CrashPoint {
  const char* name;
  const char* kill_on;
};
void PrintTo(const CrashPoint& p, std::ostream* os) { *os << p.name; }

class ScanCrash : public ReliabilityTest, public ::testing::WithParamInterface<CrashPoint> {};

// 4,000 files in 40 folders; the first scan records half of them, the other
// half is added afterwards, some recorded files change and one goes, so the
// killed rescan has new rows to record, rows to reset and committed rows to
// keep.
TEST_P(ScanCrash, KilledRescanKeepsCommittedRowsAndRecovers) {
  make_tree(40, 100, 5, 64);
  std::string parked = tmp.mkdir("parked");
  for (int d = 20; d < 40; ++d) fs::rename(tree + "d" + std::to_string(d), parked + "/d" + std::to_string(d));
  mark(tree);
  {
    auto db = open_db();
    QuietReporter q;
    full_scan(*db, q, tree);
  }
  const auto committed = rows();
  ASSERT_EQ(2000u, committed.size());
  for (int d = 20; d < 40; ++d) fs::rename(parked + "/d" + std::to_string(d), tree + "d" + std::to_string(d));
  for (int d = 0; d < 3; ++d) std::ofstream(tree + "d" + std::to_string(d) + "/f0.bin") << "changed content " << d;
  fs::remove(tree + "d5/f7.bin");

  const int sig = run_in_child([&] {
    auto db = open_db();
    KillingReporter killer;
    killer.kill_on = GetParam().kill_on;
    full_scan(*db, killer, tree);
  });
  ASSERT_EQ(SIGKILL, sig) << "the run ended before its crash point";

  EXPECT_EQ("ok", integrity_check());
  // Every committed row is still there; its digest is the old one, absent
  // (a committed change reset it) or the file's real digest.
  const auto after = rows();
  size_t checked = 0;
  for (auto& [path, was] : committed) {
    auto it = after.find(path);
    if (!fs::exists(path)) continue;  // removed from disk: the rescan may drop its row
    ASSERT_NE(it, after.end()) << "committed row lost: " << path;
    const std::string& now = it->second.second;
    if (now != was.second) {
      EXPECT_TRUE(now.empty() || (fs::exists(path) && now == sha512_of(path))) << path;
    }
    ++checked;
  }
  // A digest that is not the file's current one can only be the one
  // committed before the crash (a change the killed run had not reached).
  for (auto& [path, got] : after)
    if (!got.second.empty() && got.second != "error" && fs::exists(path) && got.second != sha512_of(path)) {
      auto was = committed.find(path);
      EXPECT_TRUE(was != committed.end() && was->second.second == got.second) << "digest from nowhere: " << path;
      ++checked;
    }
  RecordProperty("rows_checked", static_cast<int>(checked));

  expect_start_works();
  {
    auto db = open_db();
    QuietReporter q;
    full_scan(*db, q, tree);
  }
  expect_db_matches_disk();
}

INSTANTIATE_TEST_SUITE_P(Points, ScanCrash,
                         ::testing::Values(CrashPoint{"Walk", "1/4"}, CrashPoint{"Record1000", "已核查 1,000个文件"},
                                           CrashPoint{"Record3000", "已核查 3,000个文件"},
                                           CrashPoint{"Digest100", "已校验100个文件"},
                                           CrashPoint{"Digest1500", "已校验1,500个文件"},
                                           CrashPoint{"Recount", "正在重置重复文件数据"}),
                         [](const auto& point) { return std::string(point.param.name); });

// A reporter that writes one byte down a pipe for every status text, so
// that the parent sees the scan running.
struct PipeReporter : store::Reporter {
  int fd = -1;
  void status(const std::string&) override { (void)!write(fd, "s", 1); }
  void log(const std::string&, const std::string&, const std::string&) override {}
};

// A scan killed from outside at an arbitrary moment (not at a progress
// point): the same promises hold. The kill lands while the scan runs: the
// child has told its first status and not yet that it finished.
TEST_F(ReliabilityTest, ScanKilledFromOutsideAtArbitraryMomentsRecovers) {
  make_tree(120, 100, 4, 4096);
  mark(tree);
  for (int delay_ms : {0, 20, 60}) {
    int pipefd[2];
    ASSERT_EQ(0, pipe(pipefd));
    pid_t pid = fork();
    if (pid == 0) {
      close(pipefd[0]);
      auto db = open_db();
      PipeReporter p;
      p.fd = pipefd[1];
      full_scan(*db, p, tree);
      (void)!write(pipefd[1], "E", 1);
      _exit(0);
    }
    close(pipefd[1]);
    char c = 0;
    ASSERT_EQ(1, read(pipefd[0], &c, 1)) << "the scan told no status";
    ASSERT_EQ('s', c);
    usleep(static_cast<useconds_t>(delay_ms) * 1000);
    kill(pid, SIGKILL);
    int st = 0;
    waitpid(pid, &st, 0);
    std::string told;
    for (ssize_t n; (n = read(pipefd[0], &c, 1)) == 1;) told += c;
    close(pipefd[0]);
    ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << "after " << delay_ms << " ms";
    ASSERT_EQ(std::string::npos, told.find('E')) << "the scan ended before the kill, after " << delay_ms << " ms";
    EXPECT_EQ("ok", integrity_check()) << "after " << delay_ms << " ms";
    for (auto& [path, got] : rows()) {
      if (!got.second.empty()) {
        EXPECT_EQ(sha512_of(path), got.second) << path;
      }
    }
  }
  expect_start_works();
  {
    auto db = open_db();
    QuietReporter q;
    full_scan(*db, q, tree);
  }
  expect_db_matches_disk();
}

class DeleteCrash : public ReliabilityTest, public ::testing::WithParamInterface<CrashPoint> {};

// 300 files, every second one a copy of the one before; the run deletes the
// 150 copies and is killed after 10, 60 or 140 of them.
TEST_P(DeleteCrash, KilledDeleteRunLosesNothingUnknown) {
  auto files = make_tree(10, 30, 2, 128);
  mark(tree);
  {
    auto db = open_db();
    QuietReporter q;
    full_scan(*db, q, tree);
  }
  std::vector<std::string> to_delete;
  for (size_t i = 1; i < files.size(); i += 2) to_delete.push_back(files[i]);
  const std::set<std::string> chosen(to_delete.begin(), to_delete.end());

  const int sig = run_in_child([&] {
    auto db = open_db();
    KillingReporter killer;
    killer.kill_on = GetParam().kill_on;
    cleanup::clean_files(*db, killer, to_delete, cleanup::CleanOperation::remove, std::nullopt);
  });
  ASSERT_EQ(SIGKILL, sig) << "the run ended before its crash point";
  EXPECT_EQ("ok", integrity_check());

  // Only chosen files are gone from disk; every file not chosen is intact.
  size_t gone = 0;
  for (auto& f : files) {
    if (!chosen.count(f)) {
      EXPECT_TRUE(fs::exists(f)) << "deleted without being chosen: " << f;
    } else if (!fs::exists(f)) {
      ++gone;
    }
  }
  EXPECT_GT(gone, 0u);
  // Every row left describes a file that exists, except rows of chosen files
  // whose deletion had not been committed yet: the next scan finds those
  // gone and removes them.
  for (auto& [path, got] : rows()) {
    if (!fs::exists(path)) {
      EXPECT_TRUE(chosen.count(path)) << "row of a file nobody deleted is missing on disk: " << path;
    }
  }

  expect_start_works();
  {
    auto db = open_db();
    QuietReporter q;
    full_scan(*db, q, tree);
  }
  expect_db_matches_disk();
  // An original whose copy is gone is no longer counted as a duplicate.
  auto db = open_db();
  for (size_t i = 0; i + 1 < files.size(); i += 2) {
    if (fs::exists(files[i + 1])) continue;
    store::Row r = db->query_one("select dup_count from target_file where filename = ?", {files[i]});
    ASSERT_FALSE(r.empty()) << files[i];
    EXPECT_EQ(1, store::as_int(r[0])) << files[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Points, DeleteCrash,
                         ::testing::Values(CrashPoint{"After10", "已删除 10个文件"},
                                           CrashPoint{"After60", "已删除 60个文件"},
                                           CrashPoint{"After140", "已删除 140个文件"}),
                         [](const auto& point) { return std::string(point.param.name); });
