// A delete or archive never leaves a content without a copy: the partner
// that stays must exist as recorded, be another file and hold the same
// bytes; the file is reached through its folder without links; the
// database's write lock comes before the disk.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cleanup/clean_process.h"
#include "store/format.h"
#include "tests/cleanup/page3_fixture.h"
#include "tests/support/shm_dir.h"
#include "tests/support/stat_time.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

// Gives `p` new content of the same length and puts its old times back, as
// cp -p, rsync -t or touch -d would; with `ns_later`, a modification time
// that many nanoseconds after the old one.
void same_size_new_content(const std::string& p, long ns_later) {
  platform::FileStatus st;
  ASSERT_TRUE(platform::status_of_path(p, platform::Links::follow, st));
  std::string s = read_whole_file(p);
  for (char& c : s) c = static_cast<char>(c ^ 0x20);
  test_files::write_file(p, s);
  platform::FileTime m = st.mtime;
  m.nsec += ns_later;
  if (m.nsec >= 1000000000) {
    m.nsec -= 1000000000;
    ++m.sec;
  }
  test_files::set_times(p, st.atime.sec, st.atime.nsec, m.sec, m.nsec);
}

void same_size_and_time_new_content(const std::string& p) { same_size_new_content(p, 0); }

// Half a microsecond later: a change that only an exact comparison of the
// recorded time sees.
void same_size_new_content_time_just_after(const std::string& p) { same_size_new_content(p, 500); }

const char* const kNoPartner = "没有可验证的其他副本";
const char* const kChanged = "文件自扫描后已改变";

using LastCopy = Page3DbTest;

// One pair a/b with b the only other copy; the change makes b no partner
// (or a not the recorded file), so deleting a must fail and touch nothing.
TEST_F(LastCopy, DeleteIsRefusedWithoutAVerifiedPartner) {
  struct Case {
    const char* what;
    void (*change)(const std::string& a, const std::string& b);
    bool archive_too;    // the archive, which loses nothing, is refused as well
    const char* reason;  // given with the file's log entry
    const char* archive_reason;
  };
  const Case cases[] = {
      {"partner edited", [](const std::string&, const std::string& b) { std::ofstream(b, std::ios::app) << "!"; },
       false, kNoPartner, ""},
      {"partner gone", [](const std::string&, const std::string& b) { fs::remove(b); }, false, kNoPartner, ""},
#ifndef _WIN32  // Windows links are reparse points, which Wine does not make
      {"partner replaced by a link to the file",
       [](const std::string& a, const std::string& b) {
         fs::remove(b);
         fs::create_symlink(a, b);
       },
       false, kNoPartner, ""},
#endif
      {"partner is the same file (hard link)",
       [](const std::string& a, const std::string& b) {
         fs::remove(b);
         fs::create_hard_link(a, b);
       },
       true, kNoPartner, "另一副本是同一文件"},
      {"partner new content, same size and time",
       [](const std::string&, const std::string& b) { same_size_and_time_new_content(b); }, false, "与副本内容不同",
       ""},
      {"file new content, same size and time",
       [](const std::string& a, const std::string&) { same_size_and_time_new_content(a); }, false, "与副本内容不同",
       ""},
      {"file new content, same size, time half a microsecond later",
       [](const std::string& a, const std::string&) { same_size_new_content_time_just_after(a); }, true, kChanged,
       kChanged},
  };
  const std::string purge = tmp.mkdir("archive");
  int n = 0;
  for (const Case& c : cases) {
    for (cleanup::CleanOperation op : {cleanup::CleanOperation::remove, cleanup::CleanOperation::archive}) {
      const std::string& type = cleanup::operation_word(op);
      if (op == cleanup::CleanOperation::archive && !c.archive_too) continue;
      SCOPED_TRACE(std::string(c.what) + " " + type);
      const std::string dir = "k" + std::to_string(n++) + "/";
      const std::string content = "the only content of " + dir;  // no partner in other cases
      const std::string a = add(dir + test_files::native("x/a"), content);
      const std::string b = add(dir + test_files::native("y/b"), content);
      recount();
      c.change(a, b);
      const std::string before = read_whole_file(a);
      rep = RecordingReporter{};
      cleanup::CleanResult res = cleanup::clean_files(*db, rep, {a}, op, purge);
      EXPECT_EQ(res.done_counter, 0);
      EXPECT_EQ(res.fail_counter, 1);
      EXPECT_EQ(read_whole_file(a), before);
      EXPECT_TRUE(has_row(a));
      EXPECT_FALSE(fs::exists(test_files::join(purge, "a")));
      const char* why = op == cleanup::CleanOperation::archive ? c.archive_reason : c.reason;
      EXPECT_EQ(rep.logs, (std::vector<LogEntry>{{type, type + "失败！", store::log_subject(a, why)}}));
    }
  }
  // The archive without any other copy loses nothing and goes ahead.
  const std::string single = add("single/s", "alone");
  EXPECT_EQ(cleanup::clean_files(*db, rep, {single}, cleanup::CleanOperation::archive, purge).done_counter, 1);
  EXPECT_EQ(read_whole_file(test_files::join(purge, "s")), "alone");
}

// The partner found is another verified copy even when the first listed one
// no longer qualifies.
TEST_F(LastCopy, AnyOtherVerifiedCopyServesAsPartner) {
  const std::string a = add("x/a", "triple");
  const std::string gone = add("y/b", "triple");
  const std::string kept = add("z/c", "triple");
  recount();
  fs::remove(gone);
  cleanup::CleanResult res = cleanup::clean_files(*db, rep, {a}, cleanup::CleanOperation::remove, std::nullopt);
  EXPECT_EQ(res.done_counter, 1);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(read_whole_file(kept), "triple");
}

// Bind mounts and links (which Wine does not make as Windows reparse
// points): Linux only.
#ifndef _WIN32
// One folder reached by two paths (a bind mount): the two rows name one
// file, which no delete or archive may remove.
TEST_F(LastCopy, ABindMountedFolderIsNoSecondCopy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to bind-mount a folder; not run";
  const std::string a = add("orig/f.txt", "one file, two paths");
  const std::string view = tmp.mkdir("view");
  if (mount((root + "orig").c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "bind mount refused here (" << std::strerror(errno) << "); not run";
  struct stat st {};
  const std::string b = view + test_files::native("/f.txt");
  stat(b.c_str(), &st);
  put(b, st.st_size, scan::recorded_digest(rep, b), store::kNoValue, recorded_mtime(st));
  recount();
  const std::string purge = tmp.mkdir("archive");
  const cleanup::CleanResult del =
      cleanup::clean_files(*db, rep, {a, b}, cleanup::CleanOperation::remove, std::nullopt);
  const cleanup::CleanResult arc = cleanup::clean_files(*db, rep, {b}, cleanup::CleanOperation::archive, purge);
  const std::string left = read_whole_file(a);
  umount2(view.c_str(), MNT_DETACH);
  EXPECT_EQ(del.fail_counter, 2);
  EXPECT_EQ(arc.fail_counter, 1);
  EXPECT_EQ(left, "one file, two paths");
  EXPECT_FALSE(fs::exists(purge + test_files::native("/f.txt")));
}

// A parent folder replaced by a link after the scan: the recorded path now
// leads elsewhere, and nothing there (nor the moved folder) is touched.
TEST_F(LastCopy, AFolderSwappedForALinkFailsTheFile) {
  const std::string a = add("list/sub/f", "same bytes");
  add("keep/f", "same bytes");
  recount();
  fs::rename(root + test_files::native("list/sub"), root + "moved");
  // Elsewhere: a file of the same name, size and time, as an attacker would place.
  const std::string elsewhere = tmp.write("elsewhere/f", "same bytes");
  struct stat st {};
  stat((root + test_files::native("moved/f")).c_str(), &st);
  const struct timespec t[2] = {st.st_atim, st.st_mtim};
  utimensat(AT_FDCWD, elsewhere.c_str(), t, 0);
  fs::create_directory_symlink(root + "elsewhere", root + test_files::native("list/sub"));
  for (cleanup::CleanOperation op : {cleanup::CleanOperation::remove, cleanup::CleanOperation::archive}) {
    const std::string& type = cleanup::operation_word(op);
    SCOPED_TRACE(type);
    const std::string purge = tmp.mkdir("archive-" + std::to_string(type.size()));
    cleanup::CleanResult res = cleanup::clean_files(*db, rep, {a}, op, purge);
    EXPECT_EQ(res.fail_counter, 1);
    EXPECT_TRUE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::exists(root + test_files::native("moved/f")));
    EXPECT_TRUE(fs::is_empty(purge));
  }
}

#endif

// Another connection holds the write lock: no file is removed, all fail,
// their rows stay, and the run says the database is in use. The run's
// connection waits for the lock a short while (not the program's 5 s), and
// the run taking at least that long shows it did wait.
TEST_F(LastCopy, AWriteLockedDatabaseRefusesTheRunBeforeAnyRemoval) {
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) files.push_back(add("d/f" + std::to_string(i), "locked"));
  add("kept/f", "locked");
  recount();
  const std::chrono::milliseconds wait{200};
  db = std::make_unique<store::Db>(db_file(), wait);
  store::Db other(tmp / "t.db");
  other.execute("BEGIN IMMEDIATE");
  const auto started = std::chrono::steady_clock::now();
  cleanup::CleanResult res = cleanup::clean_files(*db, rep, files, cleanup::CleanOperation::remove, std::nullopt);
  EXPECT_GE(std::chrono::steady_clock::now() - started, wait);
  other.commit();
  EXPECT_TRUE(res.db_locked);
  EXPECT_EQ(res.done_counter, 0);
  EXPECT_EQ(res.fail_counter, 3);
  for (auto& f : files) {
    EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(has_row(f)) << f;
  }
  EXPECT_EQ(rep.statuses.back(), "已执行3 个重复文件 删除。成功：0 ；失败：3 。");
  EXPECT_EQ(cleanup::clean_locked_text(cleanup::CleanOperation::remove),
            "数据库正被其他程序使用，此后的文件均未删除。请在该程序结束后再试。");
}

}  // namespace
