// Reliability fixture: trees, killed children, database checks.
#include "tests/reliability/reliability_fixture.h"

#include <set>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scan/hash.h"
#include "scan/scan_run.h"
#include "store/schema.h"
#include "store/store.h"
#include "ui/app.h"

using namespace ui;

namespace fs = std::filesystem;

// SIGKILL cannot be caught, so no destructor, rollback or database close runs in the process. An
// empty kill_on never kills; without that test, find would match every text.
void KillingReporter::status(const std::string& text) {
  if (!kill_on.empty() && text.find(kill_on) != std::string::npos) kill(getpid(), SIGKILL);
}

// An exception in body counts as a normal exit: the child ends with code 3 and the caller gets 0,
// so a test expecting SIGKILL fails instead of taking the error for a crash. *exit_code is left
// untouched when a signal ended the child.
int run_in_child(const std::function<void()>& body, int* exit_code) {
  pid_t pid = fork();
  if (pid == 0) {
    int rc = 0;
    try {
      body();
    } catch (const std::exception& e) {
      fprintf(stderr, "child: %s\n", e.what());
      rc = 3;
    }
    // _exit rather than exit or a return: the child must not run the parent's exit handlers, nor
    // go on with the test as a second process.
    _exit(rc);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  if (WIFSIGNALED(st)) return WTERMSIG(st);
  if (exit_code) *exit_code = WEXITSTATUS(st);
  return 0;
}

void ReliabilityTest::SetUp() {
  home = tmp.mkdir("home");
  std::string data = tmp.mkdir("home/岚舟重复文件清理");
  db_file = data + "/velmoratwinsweep.db";
  tree = tmp.mkdir("tree") + "/";
  // Process-wide state that full_scan passes on; 0 lets files of every size count.
  store::state.filesize_min = 0;
  auto db = open_db();
  store::create_schema(*db);
}

void ReliabilityTest::TearDown() {}

// n runs on across folders, so with dup_every 5 file 4 gets the text "3:xxx..." of file 3, and
// file 9 that of file 8. A dup_every of 0 makes no copies. size must hold the whole tag for
// contents to differ otherwise: at size 2, ids 100 and 101 would both be cut to "10".
std::vector<std::string> ReliabilityTest::make_tree(int folders, int files_per_folder, int dup_every, size_t size) {
  std::vector<std::string> paths;
  int n = 0;
  for (int d = 0; d < folders; ++d) {
    for (int f = 0; f < files_per_folder; ++f, ++n) {
      // Every dup_every-th file repeats the content of the file before it.
      int content_id = (dup_every > 0 && n % dup_every == dup_every - 1) ? n - 1 : n;
      std::string content(size, 'x');
      std::string tag = std::to_string(content_id) + ":";
      content.replace(0, std::min(tag.size(), size), tag.substr(0, size));
      paths.push_back(tmp.write("tree/d" + std::to_string(d) + "/f" + std::to_string(f) + ".bin", content));
    }
  }
  return paths;
}

std::unique_ptr<store::Db> ReliabilityTest::open_db() { return std::make_unique<store::Db>(db_file); }

void ReliabilityTest::mark(const std::string& folder_key) {
  auto db = open_db();
  db->execute("insert or ignore into target_path (pathname) values (?)", {folder_key});
  // Scans run over other connections, which see the row only once it is committed.
  db->commit();
}

void ReliabilityTest::full_scan(store::Db& db, store::Reporter& rep, const std::string& folder_key) {
  scan::run_scan(db, rep, folder_key, store::state.filesize_min);
}

std::string ReliabilityTest::integrity_check() {
  auto db = open_db();
  // A sound database gives the single row "ok"; otherwise this is the first problem found.
  return store::as_text(db->query_one("PRAGMA integrity_check")[0]);
}

std::map<std::string, std::pair<int64_t, std::string>> ReliabilityTest::rows() {
  auto db = open_db();
  std::map<std::string, std::pair<int64_t, std::string>> out;
  for (const store::Row& r : db->query("select filename, filesize, hashchecksum from target_file"))
    out[store::as_text(r[0])] = {store::as_int(r[1]), store::as_text(r[2])};
  return out;
}

std::string sha512_of(const std::string& path) {
  QuietReporter q;
  return scan::recorded_digest(q, path);
}

void ReliabilityTest::expect_db_matches_disk() {
  std::map<std::string, std::pair<int64_t, std::string>> disk;
  for (auto& e : fs::recursive_directory_iterator(tree))
    if (e.is_regular_file())
      disk[e.path().string()] = {static_cast<int64_t>(e.file_size()), sha512_of(e.path().string())};
  auto db_rows = rows();
  EXPECT_EQ(disk.size(), db_rows.size());
  for (auto& [path, want] : disk) {
    auto it = db_rows.find(path);
    if (it == db_rows.end()) {
      ADD_FAILURE() << "no row for " << path;
      // Goes on to the next file, so one run reports every mismatch.
      continue;
    }
    EXPECT_EQ(want, it->second) << path;
  }
  for (auto& [path, got] : db_rows) EXPECT_TRUE(disk.count(path)) << "row without a file: " << path;
}

void ReliabilityTest::expect_start_works() {
  int code = -1;
  int sig = run_in_child(
      [&] {
        setenv("HOME", home.c_str(), 1);
        store::state.dev_mode = 1;
        // Drops a connection inherited through the fork, since SQLite connections must not be used
        // across one.
        store::state.conn.reset();
        char arg0[] = "twinsweep";
        char* argv[] = {arg0, nullptr};
        int rc = start_up(1, argv);
        // A start_up result of -1 becomes exit code 0; others are shifted by 10, so 1 gives 11,
        // apart from the 3 of an exception.
        _exit(rc == -1 ? 0 : 10 + rc);
      },
      &code);
  EXPECT_EQ(0, sig);
  EXPECT_EQ(0, code) << "start-up on the database left by the crash failed";
  // A scan killed while an index was set aside (the digest index during a
  // large digest stage) finds every index of the schema back after start-up.
  store::Db after(db_file);
  std::set<std::string> indexes;
  for (const store::Row& r :
       after.query("select name from sqlite_master where type = 'index' and name not like 'sqlite_%'"))
    indexes.insert(store::as_text(r[0]));
  // Compared as an exact set: an index added to the schema must be added here too.
  EXPECT_EQ(
      (std::set<std::string>{"config_item_idx", "hashchecksum_idx", "path_stat_pathname_idx", "pathname_idx",
                             "pathnamel1_idx", "pathnamel2_idx", "pathnamel3_idx", "pathnamel4_idx", "scan_tag_idx"}),
      indexes);
}
