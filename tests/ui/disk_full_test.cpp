// A data folder on a small file system that fills up during a scan or a
// delete run, and a database file that cannot be written: the scan ends
// without a crash, its flag, button text, buttons and the one-writer guard
// are back to idle, and once space returns a rescan records every file; a
// delete run logs and counts every file it removed and says the database
// could not be written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cleanup/clean_process.h"
#include "platform/platform.h"
#include "scan/hash.h"
#include "store/schema.h"
#include "tests/support/file_rows.h"
#include "tests/support/recording_reporter.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/pages/page5/page5_widgets.h"
#include "store/store.h"
#include "ui/widget_names.h"
#include "store/writer_guard.h"
#include "tests/ui/app_fixture.h"
#include "tests/support/permissions.h"
#include "tests/support/stat_time.h"
#include "ui/tk/tk.h"

using namespace ui;

namespace fs = std::filesystem;

namespace {

// The failure reached the user: the status bar names the operation and the
// reason in Chinese (no SQL, no SQLite message), and the newest log row says
// (operation, "失败", the folder).
void expect_reported(const std::string& operation, const std::string& reason, const std::string& folder) {
  EXPECT_EQ(operation + "失败：" + reason, tk::get_var(status_var));
  const auto rows = tk::tree_children(log_view);
  ASSERT_FALSE(rows.empty());
  const auto last = tk::tree_values(log_view, rows.back());
  ASSERT_EQ(4u, last.size());
  EXPECT_EQ(operation, last[1]);
  EXPECT_EQ("失败", last[2]);
  EXPECT_EQ(folder, last[3]);
}

class FullDisk : public AppTest {
 protected:
  void before_start_up() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    data_dir = data_folder(home.path());
    fs::create_directories(data_dir);
    // Room for the schema and the picture, not for thousands of rows.
    if (mount("tmpfs", data_dir.c_str(), "tmpfs", 0, "size=300k") != 0) GTEST_SKIP() << "cannot mount tmpfs";
    mounted = true;
    // 3,000 files with long names: their rows need well over 300 KiB.
    tree = home.mkdir("tree") + "/";
    std::string long_name(150, 'n');
    for (int d = 0; d < 10; ++d)
      for (int f = 0; f < 300; ++f)
        home.write("tree/d" + std::to_string(d) + "/" + long_name + std::to_string(f),
                   std::to_string(d * 1000 + f % 7));
  }
  void TearDown() override {
    AppTest::TearDown();
    store::state.conn.reset();
    if (mounted) umount2(data_dir.c_str(), MNT_DETACH);
  }

  void mark_and_select() {
    store::conn().execute("insert or ignore into target_path (pathname) values (?)", {tree});
    store::conn().commit();
    press(reload_button);
    pump();
    for (auto& item : tk::tree_children(marked_view))
      if (tk::tree_values(marked_view, item).at(7) == tree) tk::tree_selection_set(marked_view, {item});
    pump();
    ASSERT_EQ(tree, page2.selected_path);
  }
  void expect_idle() {
    EXPECT_FALSE(page2.scan_running);
    EXPECT_EQ("", store::WriterGuard::holder());
    EXPECT_EQ(scan_button_text, tk::get_var(scan_button_var));
    for (auto& b : {scan_button, unmark_button, min_size_button}) EXPECT_EQ("normal", tk::cget(b, "-state")) << b;
  }
  int64_t rows() { return store::as_int(store::conn().query_one("select count(*) from target_file")[0]); }

  std::string data_dir, tree;
  bool mounted = false;
};

TEST_F(FullDisk, ScanThatFillsTheDiskEndsIdleAndRescanSucceedsOnceSpaceReturns) {
  mark_and_select();
  press(scan_button);
  pump();
  expect_idle();
  expect_reported("扫描", "磁盘空间已满", tree);
  EXPECT_LT(rows(), 3000);
  EXPECT_EQ("ok", store::as_text(store::conn().query_one("PRAGMA integrity_check")[0]));

  ASSERT_EQ(0, mount("tmpfs", data_dir.c_str(), "tmpfs", MS_REMOUNT, "size=64m"));
  press(scan_button);
  pump();
  expect_idle();
  EXPECT_EQ(3000, rows());
  EXPECT_EQ(0, store::as_int(store::conn().query_one(
                   "select count(*) from target_file where hashchecksum is null or hashchecksum = 'error'")[0]));
}

// The database file made read-only after start-up: every write fails, the
// scan ends idle, nothing crashes, and once it is writable again a rescan
// succeeds.
class ReadOnlyDatabase : public AppTest {
 protected:
  void before_start_up() override {
    tree = home.mkdir("tree") + "/";
    for (int f = 0; f < 50; ++f) home.write("tree/f" + std::to_string(f), std::to_string(f % 10));
  }
  std::string tree;
};

TEST_F(ReadOnlyDatabase, ScanEndsIdleAndRecoversWhenWritableAgain) {
  store::conn().execute("insert into target_path (pathname) values (?)", {tree});
  store::conn().commit();
  press(reload_button);
  pump();
  for (auto& item : tk::tree_children(marked_view)) tk::tree_selection_set(marked_view, {item});
  pump();
  ASSERT_EQ(tree, page2.selected_path);

  const std::string db_file = database_file(home.path());
  {
    PermissionsEnforced enforce;
    chmod(db_file.c_str(), 0444);
    chmod(data_folder(home.path()).c_str(), 0555);  // no journal can be made either
    // A fresh connection sees the file as read-only.
    store::state.conn = std::make_unique<store::Db>(db_file);
    press(scan_button);
    pump();
    EXPECT_FALSE(page2.scan_running);
    EXPECT_EQ("", store::WriterGuard::holder());
    EXPECT_EQ(scan_button_text, tk::get_var(scan_button_var));
    EXPECT_EQ("normal", tk::cget(scan_button, "-state"));
    EXPECT_EQ(0, store::as_int(store::conn().query_one("select count(*) from target_file")[0]));
    expect_reported("扫描", "数据库只读，无法写入", tree);
    // A failed un-marking is reported too and leaves the folder's buttons
    // usable.
    press(unmark_button);
    pump();
    expect_reported("取消分析", "数据库只读，无法写入", tree);
    EXPECT_EQ("", store::WriterGuard::holder());
    EXPECT_EQ(tree, page2.selected_path);
    for (auto& b : {scan_button, unmark_button, min_size_button}) EXPECT_EQ("normal", tk::cget(b, "-state")) << b;
    chmod(data_folder(home.path()).c_str(), 0755);
    chmod(db_file.c_str(), 0644);
  }
  store::state.conn = std::make_unique<store::Db>(db_file);
  press(scan_button);
  pump();
  EXPECT_EQ(
      50, store::as_int(store::conn().query_one("select count(*) from target_file where hashchecksum is not null")[0]));
}

// A hundred pairs recorded under one marked folder, the database on a
// small file system; the disk fills up after the list was built, so the
// first commit of a delete run fails after ten files are removed.
class FullDiskDelete : public AppTest {
 protected:
  void before_start_up() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    data_dir = data_folder(home.path());
    fs::create_directories(data_dir);
    if (mount("tmpfs", data_dir.c_str(), "tmpfs", 0, "size=2m") != 0) GTEST_SKIP() << "cannot mount tmpfs";
    mounted = true;
    main_dir = home.mkdir("m") + "/";
    store::Db db(database_file(home.path()));
    store::create_schema(db);
    for (int i = 0; i < 100; ++i) {
      const std::string name = "f" + std::to_string(100 + i);
      doomed.push_back(record(db, main_dir + "del/" + name, "pair " + std::to_string(i)));
      record(db, main_dir + "keep/" + name, "pair " + std::to_string(i));
    }
    db.execute("update target_file set dup_count = 2");
    db.execute("insert into target_path (pathname) values (?)", {main_dir});
    db.commit();
  }
  void TearDown() override {
    AppTest::TearDown();
    store::state.conn.reset();
    if (mounted) umount2(data_dir.c_str(), MNT_DETACH);
  }
  std::string record(store::Db& db, const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    struct stat st {};
    stat(path.c_str(), &st);
    RecordingReporter r;
    insert_file_row(db, path, st.st_size, scan::recorded_digest(r, path), store::kNoValue, recorded_mtime(st));
    return path;
  }
  // Page 3 on the marked folder, every copy under del/ selected.
  void select_doomed() {
    tk::call({main_notebook, "select", cleanup_tab});
    pump();
    for (auto& item : tk::tree_children(main_folder_view))
      if (tk::tree_values(main_folder_view, item).at(4) == main_dir) tk::tree_selection_set(main_folder_view, {item});
    pump();
    std::vector<std::string> rows;
    for (auto& item : tk::tree_children(file_list_view))
      if (tk::tree_values(file_list_view, item).at(1).rfind(main_dir + "del/", 0) == 0) rows.push_back(item);
    tk::tree_selection_set(file_list_view, rows);
    pump();
  }
  // Fills what room the file system has left, the write-ahead log cut to
  // nothing first so that the next commit needs new room.
  void fill_disk() {
    store::conn().checkpoint_truncating();
    const int fd = open((data_dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  }

  std::string data_dir, main_dir;
  std::vector<std::string> doomed;
  bool mounted = false;
};

TEST_F(FullDiskDelete, ACommitThatFailsEndsTheRunWithEveryRemovedFileLoggedAndCounted) {
  select_doomed();
  ASSERT_EQ(tk::tree_selection(file_list_view).size(), 100u);
  fill_disk();
  press(delete_button);
  pump();

  std::vector<std::string> removed;
  for (const std::string& f : doomed)
    if (!fs::exists(f)) removed.push_back(f);
  ASSERT_GE(removed.size(), 10u);
  ASSERT_LT(removed.size(), 100u);
  const int64_t n = static_cast<int64_t>(removed.size());
  // Every removed file is logged as done, and nothing else.
  std::vector<std::string> logged;
  for (auto& item : tk::tree_children(log_view)) {
    const auto row = tk::tree_values(log_view, item);
    EXPECT_EQ(row.at(2),
              "\xEF\xB8\x8F"
              "已删除")
        << row.at(3);
    logged.push_back(row.at(3));
  }
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(logged, removed);
  EXPECT_TRUE(infos.empty());
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back().first, "删除处理结果");
  EXPECT_EQ(warnings.back().second, "成功：" + std::to_string(n) +
                                        "；失败：0。\n数据库无法写入，已完成的删除未能全部记入数据库。其余" +
                                        std::to_string(100 - n) + "个文件未删除。");
  EXPECT_EQ(tk::get_var(status_var), "数据库无法写入，删除已中止。成功：" + std::to_string(n) + " ；失败：0 。");
  EXPECT_EQ("", store::WriterGuard::holder());
  EXPECT_FALSE(store::conn().in_transaction());
  // No file still on disk has lost its row; the removed files of the failed
  // commit are still recorded.
  auto recorded = [](const std::string& f) {
    return !store::conn().query_one("select 1 from target_file where filename = ?", {f}).empty();
  };
  int64_t stale = 0;
  for (const std::string& f : doomed) {
    if (fs::exists(f)) {
      EXPECT_TRUE(recorded(f)) << f;
    } else if (recorded(f)) {
      ++stale;
    }
  }
  EXPECT_GT(stale, 0);

  // Room again: the rest is deleted and recorded, the box the usual one;
  // the stale rows fail as files gone from disk.
  fs::remove(data_dir + "/filler");
  select_doomed();
  press(delete_button);
  pump();
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos.back(),
            (std::pair<std::string, std::string>{
                "删除处理结果", "成功：" + std::to_string(100 - n) + "；失败：" + std::to_string(stale) + "。"}));
  for (const std::string& f : doomed) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_EQ(store::as_int(store::conn().query_one("select count(*) from target_file where filename like ?",
                                                  {main_dir + "del/%"})[0]),
            stale);
}

}  // namespace

namespace {

// A data folder too full for the donation picture: start-up shows the
// "系统错误" warning naming the full disk (no permission would help) and
// ends with exit code 1.
class FullDiskAtStart : public StartupTest {};

TEST_F(FullDiskAtStart, ShowsTheFullDiskWhenThePictureCannotBeWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string dir = data_folder(home.path());
  fs::create_directories(dir);
  ASSERT_EQ(0, mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k"));
  // Fill what little room there is.
  home.write(std::string("岚舟重复文件清理/filler"), std::string(8 * 1024, 'x'));
  EXPECT_EQ(1, start());
  ASSERT_EQ(1u, warnings.size());
  EXPECT_EQ("系统错误", warnings[0].first);
  EXPECT_EQ("数据库无法写入：磁盘已满。\n请在 " + dir + " 所在的磁盘上释放空间后再启动。", warnings[0].second);
  store::state.conn.reset();
  umount2(dir.c_str(), MNT_DETACH);
}

}  // namespace
