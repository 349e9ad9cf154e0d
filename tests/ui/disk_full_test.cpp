// A data folder on a small file system that fills up during a scan, and a
// database file that cannot be written: the scan ends without a crash, its
// flag, button text, buttons and the one-writer guard are back to idle, and
// once space returns a rescan records every file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/pages/page5/page5_widgets.h"
#include "store/store.h"
#include "ui/widget_names.h"
#include "store/writer_guard.h"
#include "tests/ui/app_fixture.h"
#include "tests/support/permissions.h"
#include "ui/tk/tk.h"

namespace fs = std::filesystem;

namespace {

// The failure reached the user: the status bar names the operation and the
// reason in Chinese (no SQL, no SQLite message), and the newest log row says
// (operation, "失败", the folder).
void expect_reported(const std::string& operation, const std::string& reason, const std::string& folder) {
  EXPECT_EQ(operation + "失败：" + reason, tk::get_var(label_Status_BarVar));
  const auto rows = tk::tree_children(tv_Log);
  ASSERT_FALSE(rows.empty());
  const auto last = tk::tree_values(tv_Log, rows.back());
  ASSERT_EQ(4u, last.size());
  EXPECT_EQ(operation, last[1]);
  EXPECT_EQ("失败", last[2]);
  EXPECT_EQ(folder, last[3]);
}

class FullDisk : public AppTest {
 protected:
  void BeforeStartup() override {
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
        home.write("tree/d" + std::to_string(d) + "/" + long_name + std::to_string(f), std::to_string(d * 1000 + f % 7));
  }
  void TearDown() override {
    AppTest::TearDown();
    store.conn.reset();
    if (mounted) umount2(data_dir.c_str(), MNT_DETACH);
  }

  void mark_and_select() {
    conn().execute("insert or ignore into target_path (pathname) values (?)", {tree});
    conn().commit();
    press(Button_DB_Reload);
    pump();
    for (auto& item : tk::tree_children(tv_DB))
      if (tk::tree_values(tv_DB, item).at(7) == tree) tk::tree_selection_set(tv_DB, {item});
    pump();
    ASSERT_EQ(tree, scan_state.tv_DB_Selected_Path_Value);
  }
  void expect_idle() {
    EXPECT_EQ("", scan_state.scan_status);
    EXPECT_EQ("", WriterGuard::holder());
    EXPECT_EQ(Button_DB_Scan_Text, tk::get_var(Button_DB_Scan_Var));
    for (auto& b : {Button_DB_Scan, Button_DB_Cancel, Button_Conf_Filesize}) EXPECT_EQ("normal", tk::cget(b, "-state")) << b;
  }
  int64_t rows() { return as_int(conn().query_one("select count(*) from target_file")[0]); }

  std::string data_dir, tree;
  bool mounted = false;
};

TEST_F(FullDisk, ScanThatFillsTheDiskEndsIdleAndRescanSucceedsOnceSpaceReturns) {
  mark_and_select();
  press(Button_DB_Scan);
  pump();
  expect_idle();
  expect_reported("扫描", "磁盘空间已满", tree);
  EXPECT_LT(rows(), 3000);
  EXPECT_EQ("ok", as_text(conn().query_one("PRAGMA integrity_check")[0]));

  ASSERT_EQ(0, mount("tmpfs", data_dir.c_str(), "tmpfs", MS_REMOUNT, "size=64m"));
  press(Button_DB_Scan);
  pump();
  expect_idle();
  EXPECT_EQ(3000, rows());
  EXPECT_EQ(0, as_int(conn().query_one("select count(*) from target_file where hashchecksum is null or hashchecksum = 'error'")[0]));
}

// The database file made read-only after start-up: every write fails, the
// scan ends idle, nothing crashes, and once it is writable again a rescan
// succeeds.
class ReadOnlyDatabase : public AppTest {
 protected:
  void BeforeStartup() override {
    tree = home.mkdir("tree") + "/";
    for (int f = 0; f < 50; ++f) home.write("tree/f" + std::to_string(f), std::to_string(f % 10));
  }
  std::string tree;
};

TEST_F(ReadOnlyDatabase, ScanEndsIdleAndRecoversWhenWritableAgain) {
  conn().execute("insert into target_path (pathname) values (?)", {tree});
  conn().commit();
  press(Button_DB_Reload);
  pump();
  for (auto& item : tk::tree_children(tv_DB)) tk::tree_selection_set(tv_DB, {item});
  pump();
  ASSERT_EQ(tree, scan_state.tv_DB_Selected_Path_Value);

  const std::string db_file = database_file(home.path());
  {
    PermissionsEnforced enforce;
    chmod(db_file.c_str(), 0444);
    chmod(data_folder(home.path()).c_str(), 0555);  // no journal can be made either
    // A fresh connection sees the file as read-only.
    store.conn = std::make_unique<Db>(db_file);
    press(Button_DB_Scan);
    pump();
    EXPECT_EQ("", scan_state.scan_status);
    EXPECT_EQ("", WriterGuard::holder());
    EXPECT_EQ(Button_DB_Scan_Text, tk::get_var(Button_DB_Scan_Var));
    EXPECT_EQ("normal", tk::cget(Button_DB_Scan, "-state"));
    EXPECT_EQ(0, as_int(conn().query_one("select count(*) from target_file")[0]));
    expect_reported("扫描", "数据库只读，无法写入", tree);
    // A failed un-marking is reported too and leaves the folder's buttons
    // usable.
    press(Button_DB_Cancel);
    pump();
    expect_reported("取消分析", "数据库只读，无法写入", tree);
    EXPECT_EQ("", WriterGuard::holder());
    EXPECT_EQ(tree, scan_state.tv_DB_Selected_Path_Value);
    for (auto& b : {Button_DB_Scan, Button_DB_Cancel, Button_Conf_Filesize}) EXPECT_EQ("normal", tk::cget(b, "-state")) << b;
    chmod(data_folder(home.path()).c_str(), 0755);
    chmod(db_file.c_str(), 0644);
  }
  store.conn = std::make_unique<Db>(db_file);
  press(Button_DB_Scan);
  pump();
  EXPECT_EQ(50, as_int(conn().query_one("select count(*) from target_file where hashchecksum is not null")[0]));
}

}  // namespace

namespace {

// A data folder too full for the donation picture: start-up shows the
// "系统错误" warning with its message and ends with exit code 1.
class FullDiskAtStart : public StartupTest {};

TEST_F(FullDiskAtStart, ShowsSystemErrorWhenThePictureCannotBeWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string dir = data_folder(home.path());
  fs::create_directories(dir);
  ASSERT_EQ(0, mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k"));
  // Fill what little room there is.
  home.write(std::string("岚舟重复文件清理/filler"), std::string(8 * 1024, 'x'));
  EXPECT_EQ(1, start());
  ASSERT_EQ(1u, warnings.size());
  EXPECT_EQ("系统错误", warnings[0].first);
  EXPECT_EQ("无法创建数据文件！\n请检查 " + dir + " 目录的写入权限。", warnings[0].second);
  store.conn.reset();
  umount2(dir.c_str(), MNT_DETACH);
}

}  // namespace
