// The scan and the identities of files and folders: the program's own files
// (the database, its log files, the writer lock) are never recorded nor read,
// also through a link or another name, and a folder reached by two paths is
// walked once.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "scan/scan_dir.h"
#include "scan/scan_run.h"
#include "store/format.h"
#include "store/writer_lock_file.h"
#include "tests/scan/scan_fixture.h"
#include "tests/support/test_files.h"

namespace {

using Names = std::set<std::string>;

Names filenames(store::Db& db) {
  Names out;
  for (const store::Row& r : db.query("select filename from target_file")) out.insert(store::as_text(r[0]));
  return out;
}

// Runs body in a child process and returns its exit code (-1 when a signal
// ended it). The child leaves without running the parent's destructors.
int in_child(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    int rc = 1;
    try {
      rc = body();
    } catch (const std::exception& e) {
      fprintf(stderr, "child: %s\n", e.what());
    }
    _exit(rc);
  }
  int st = 0;
  if (pid < 0 || waitpid(pid, &st, 0) != pid) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// This test program started again as another process of its own (a forked
// child would share SQLite's record of this process's locks): it opens the
// database named in the environment, reads from it, closes it and ends
// before any test runs.
const char* const kOtherProcessDb = "TS_OTHER_PROCESS_DB";
const bool started_as_other_process = [] {
  if (const char* path = getenv(kOtherProcessDb)) {
    try {
      store::Db other(path);
      other.query("select count(*) from target_file");
    } catch (const std::exception& e) {
      fprintf(stderr, "other process: %s\n", e.what());
      _exit(1);
    }
    _exit(0);
  }
  return false;
}();

int other_process_opens_and_closes(const std::string& db_path) {
  return in_child([&] {
    setenv(kOtherProcessDb, db_path.c_str(), 1);
    execl("/proc/self/exe", "scan_tests", static_cast<char*>(nullptr));
    return 2;
  });
}

class ScanIdentity : public ScanTest {
 protected:
  void TearDown() override {
    store::set_writer_lock_file("");
    ScanTest::TearDown();
  }
};

// The data folder inside the scanned tree, as when the home folder is
// marked: the scan over the live database, while it holds the writer lock
// as the program's scan does.
TEST_F(ScanIdentity, OwnFilesAreNeverRecordedSoAnotherProcessLeavesTheLiveLogAlone) {
  const std::string own = tmp.mkdir("data/own") + "/";
  const std::string db_path = own + "velmoratwinsweep.db";
  store::Db live(db_path);
  store::create_schema(live);
  store::set_writer_lock_file(own + "velmoratwinsweep.lock");
  const store::WriterLockFile lock("扫描");
  ASSERT_TRUE(lock.acquired());
  tmp.write("data/own/velmoradonate.gif", "gif");
  tmp.write("data/plain.txt", "plain");
  tmp.mkdir("data/other");
  ASSERT_EQ(0, symlink(db_path.c_str(), (data + "link_to_db").c_str()));
  ASSERT_EQ(0, symlink((db_path + "-shm").c_str(), (data + test_files::native("other/link_to_shm")).c_str()));
  ASSERT_EQ(0, link(db_path.c_str(), (data + test_files::native("other/second_name.db")).c_str()));
  ASSERT_TRUE(platform::is_file(db_path + "-wal"));
  // As an earlier version of the scan left it.
  insert_file_row(live, db_path, 4096, store::Value(std::string(128, 'a')));
  live.commit();

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    scan::run_scan(live, rep, data, 0);
    EXPECT_EQ((Names{own + "velmoradonate.gif", data + "plain.txt"}), filenames(live));
    EXPECT_TRUE(rep.logs.empty()) << rep.logs.front();
  }

  // Another process opens the database and closes it. While this process
  // still holds its locks on the database, that close finds the database
  // in use and leaves the log and its index in place.
  ASSERT_EQ(0, other_process_opens_and_closes(db_path));
  EXPECT_TRUE(platform::is_file(db_path + "-wal"));
  EXPECT_TRUE(platform::is_file(db_path + "-shm"));
  live.execute("insert into target_path (pathname) values (?)", {store::Value(data + test_files::native("later/"))});
  live.commit();
  store::Db reader(db_path);
  EXPECT_EQ(1, store::as_int(reader.query_one("select count(*) from target_path")[0]));
}

// Nested marked folders are scanned one at a time: what the inner scan
// walks, the outer one walked too, and neither run skips the other's folders.
TEST_F(ScanIdentity, ScanOfANestedMarkedFolderKeepsOneRowPerFile) {
  tmp.write("data/inner/deep/f", "f");
  tmp.write("data/g", "g");
  const Names all{data + test_files::native("inner/deep/f"), data + "g"};
  scan::record_folder(*db, rep, data);
  scan::record_folder(*db, rep, data + test_files::native("inner/"));
  EXPECT_EQ(all, filenames(*db));
  scan::record_folder(*db, rep, data);
  EXPECT_EQ(all, filenames(*db));
  EXPECT_TRUE(rep.logs.empty());
}

// Child exit codes of the bind-mount test.
constexpr int kNoMountNamespace = 77, kMountRefused = 78;

// Makes this process the root of a user and mount namespace of its own
// (plain root may take a mount namespace alone), so that its bind mounts
// are seen by no one else and go with it. False when the system allows
// neither.
bool own_mount_namespace() {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  } else if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) {
    return false;
  }
  // Nothing mounted here may reach the namespace the test runs in, nor
  // one mount here another.
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A bind mount of a folder inside the scanned tree beside it (b shows a), and
// one of the scanned folder below itself (c/loop): every file is recorded under one path, the second
// path to each folder is logged as skipped, and the rows an earlier scan
// left under the second path go.
TEST_F(ScanIdentity, FolderReachedTwiceThroughABindMountIsWalkedOnce) {
  tmp.write("data/a/only.bin", "only");
  tmp.write("data/a/sub/deeper.bin", "deeper");
  tmp.mkdir("data/b");
  tmp.mkdir("data/c/loop");
  const std::string logs_file = tmp / "child_logs";
  const int rc = in_child([&] {
    if (!own_mount_namespace()) return kNoMountNamespace;
    if (mount((data + "a").c_str(), (data + "b").c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(data.c_str(), (data + test_files::native("c/loop")).c_str(), nullptr, MS_BIND, nullptr) != 0)
      return kMountRefused;
    store::Db child_db(db_file());
    // As if an earlier scan had seen the mount and recorded both paths.
    for (const std::string& f : {data + test_files::native("a/only.bin"), data + test_files::native("b/only.bin")})
      insert_file_row(child_db, f, 4, store::kNoValue, store::kNoValue, 0.0, "2000-01-01 00:00:00");
    child_db.commit();
    RecordingReporter child_rep;
    scan::record_folder(child_db, child_rep, data);
    std::ofstream out(logs_file);
    for (const LogEntry& e : child_rep.logs) out << e.operation << '\t' << e.result << '\t' << e.path << '\n';
    return 0;
  });
  if (rc == kNoMountNamespace) GTEST_SKIP() << "no mount namespace of its own for this process";
  if (rc == kMountRefused) GTEST_SKIP() << "bind mounts refused here";
  ASSERT_EQ(0, rc);

  // The listing order decides which path of data/a and data/b comes first.
  const Names rows = filenames(*db);
  const Names under_a{data + test_files::native("a/only.bin"), data + test_files::native("a/sub/deeper.bin")};
  const Names under_b{data + test_files::native("b/only.bin"), data + test_files::native("b/sub/deeper.bin")};
  EXPECT_TRUE(rows == under_a || rows == under_b) << rows.size() << " rows";
  const std::string second = rows == under_a ? data + "b" : data + "a";
  const std::string reason = "与已扫描的目录是同一目录";
  std::ifstream in(logs_file);
  std::vector<LogEntry> logs;
  for (std::string op, result, path;
       std::getline(in, op, '\t') && std::getline(in, result, '\t') && std::getline(in, path);)
    logs.push_back({op, result, path});
  std::sort(logs.begin(), logs.end(), [](const LogEntry& x, const LogEntry& y) { return x.path < y.path; });
  EXPECT_EQ(
      (std::vector<LogEntry>{{"扫描目录", "跳过", store::log_subject(second, reason)},
                             {"扫描目录", "跳过", store::log_subject(data + test_files::native("c/loop"), reason)}}),
      logs);
}

// The walk as one listing after another: depth first, entries in listing
// order, each folder (device and inode) entered at the first path in that
// order, a text after each entry at every thousandth path.
struct ModelWalk {
  std::vector<std::string> events, files;
  std::set<std::pair<dev_t, ino_t>> entered;
  std::string prefix;
  void progress() {
    if (files.size() % 1000 == 0)
      events.push_back("status " + prefix + "1/4 扫描目录，已扫描 " +
                       store::with_thousands_separators(store::Value(int64_t(files.size()))) + "个文件 ...");
  }
  void walk(const std::string& base) {
    DIR* d = opendir(base.c_str());
    ASSERT_NE(nullptr, d) << base;
    std::vector<std::string> names;
    while (dirent* e = readdir(d))
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(d);
    for (const std::string& n : names) {
      const std::string p = base + n;
      struct stat st {};
      ASSERT_EQ(0, lstat(p.c_str(), &st)) << p;
      if (S_ISDIR(st.st_mode)) {
        if (entered.insert({st.st_dev, st.st_ino}).second) walk(p + "/");
        else events.push_back("log 扫描目录 跳过 " + store::log_subject(p, "与已扫描的目录是同一目录"));
      } else if (S_ISLNK(st.st_mode)) {
        files.push_back(platform::real_path(p));
      } else {
        files.push_back(p);
      }
      progress();
    }
  }
};

struct SequenceRecorder : store::Reporter {
  std::vector<std::string> events;
  void status(const std::string& text) override { events.push_back("status " + text); }
  void log(const std::string& operation, const std::string& result, const std::string& path) override {
    events.push_back("log " + operation + " " + result + " " + path);
  }
};

// Many second paths to one folder beside it, and the scanned folder mounted
// below itself: the folders are listed side by side, so a second path is now
// and then read before the first; the walk still enters each folder at its
// first path in walk order and gives the paths, texts and log entries of a
// walk that lists one folder after another, run after run.
TEST_F(ScanIdentity, WalkOverManyBindMountsMatchesAWalkOfOneListingAtATime) {
  for (int d = 0; d < 6; ++d)
    for (int f = 0; f < 300; ++f) tmp.write("data/a/d" + std::to_string(d) + "/f" + std::to_string(f), "x");
  for (int b = 0; b < 8; ++b) tmp.mkdir("data/b" + std::to_string(b));
  tmp.mkdir("data/c/loop");
  ASSERT_EQ(0, symlink((data + "a/d1").c_str(), (data + "c/to_d1").c_str()));
  const std::string report = tmp / "child_report";
  const int rc = in_child([&] {
    if (!own_mount_namespace()) return kNoMountNamespace;
    for (int b = 0; b < 8; ++b) {
      const std::string target = data + (b % 2 ? "a" : "a/d" + std::to_string(b % 6));
      if (mount(target.c_str(), (data + "b" + std::to_string(b)).c_str(), nullptr, MS_BIND, nullptr) != 0)
        return kMountRefused;
    }
    if (mount(data.c_str(), (data + "c/loop").c_str(), nullptr, MS_BIND, nullptr) != 0) return kMountRefused;
    ModelWalk model;
    model.prefix = scan::scan_status_prefix(data);
    struct stat top {};
    stat(data.c_str(), &top);
    model.entered.insert({top.st_dev, top.st_ino});
    model.walk(data);
    std::ofstream out(report);
    int mismatches = 0;
    for (int run = 0; run < 20; ++run) {
      SequenceRecorder rec;
      const std::vector<std::string> files = scan::walk_folder(rec, data, model.prefix);
      if (files != model.files || rec.events != model.events) {
        ++mismatches;
        out << "run " << run << ": " << files.size() << " paths, " << rec.events.size() << " events\n";
      }
    }
    out << model.files.size() << " paths, " << model.events.size() << " events\n";
    return mismatches ? 3 : 0;
  });
  if (rc == kNoMountNamespace) GTEST_SKIP() << "no mount namespace of its own for this process";
  if (rc == kMountRefused) GTEST_SKIP() << "bind mounts refused here";
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(0, rc) << text.str();
}

}  // namespace
