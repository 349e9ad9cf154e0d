// The database file put back from a backup, or removed, while the window is
// open: the next scan, compaction and setting are refused with the reason in the
// status bar, the page stays usable, and the backup stays a sound database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "platform/platform.h"
#include "store/db.h"
#include "store/store.h"
#include "store/writer_guard.h"
#include "tests/ui/app_fixture.h"
#include "tests/support/test_files.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/page5/page5_widgets.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

const std::string kLost = "数据库文件已被移走或替换，";

class DatabaseMoved : public AppTest {
 protected:
  void before_start_up() override {
    tree = home.mkdir("tree") + platform::kPathSeparator;
    add_files(0, 200);
  }
  void add_files(int first, int count) {
    for (int f = first; f < first + count; ++f) home.write("tree/f" + std::to_string(f), std::to_string(f % 40));
  }
  void mark_and_select() {
    store::conn().execute("insert into target_path (pathname) values (?)", {tree});
    store::conn().commit();
    press(reload_button);
    for (auto& item : tk::tree_children(marked_view)) tk::tree_selection_set(marked_view, {item});
    pump();
    ASSERT_EQ(tree, page2.selected_path);
  }
  void scan() {
    press(scan_button);
    pump();
  }
  int64_t rows() { return store::as_int(store::conn().query_one("select count(*) from target_file")[0]); }
  void back_up_to(const std::string& copy) {
    sqlite3* to = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(copy.c_str(), &to));
    sqlite3_backup* b = sqlite3_backup_init(to, "main", store::conn().handle(), "main");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(SQLITE_DONE, sqlite3_backup_step(b, -1));
    sqlite3_backup_finish(b);
    sqlite3_close(to);
  }
  // The refusal reached the user, and page 2 is back to idle.
  void expect_refused(const std::string& operation) {
    const std::string status = tk::get_var(status_var);
    EXPECT_EQ(0u, status.rfind(operation + "失败：" + kLost, 0)) << status;
    EXPECT_EQ("", store::WriterGuard::holder());
    EXPECT_FALSE(page2.scan_running);
    EXPECT_EQ(scan_button_text, tk::get_var(scan_button_var));
    EXPECT_EQ("normal", tk::cget(scan_button, "-state"));
  }
  // The file's bytes alone, without any log beside them.
  std::pair<std::string, int64_t> copy_of_bytes(const std::string& path) {
    const std::string copy = home / "bytes.db";
    fs::remove(copy);
    fs::copy_file(path, copy);
    store::Db c(copy);
    return {store::as_text(c.query_one("PRAGMA integrity_check")[0]),
            store::as_int(c.query_one("select count(*) from target_file")[0])};
  }

  std::string tree;
};

TEST_F(DatabaseMoved, RestoredBackupIsRefusedAndStaysSound) {
  const std::string db_file = database_file(home.path());
  mark_and_select();
  scan();
  ASSERT_EQ(200, rows());
  const std::string backup = home / "backup.db";
  back_up_to(backup);
  add_files(200, 300);
  scan();
  ASSERT_EQ(500, rows());
  ASSERT_EQ(0, std::rename(backup.c_str(), db_file.c_str()));

  scan();
  expect_refused("扫描");
  tk::call({"after", "idle", compact_button, "invoke"});
  pump();
  EXPECT_NE(std::string::npos, tk::get_var(status_var).find(kLost)) << tk::get_var(status_var);
  store::conn().wait_for_checkpoint();
  EXPECT_EQ(std::make_pair(std::string("ok"), int64_t{200}), copy_of_bytes(db_file));

  // Closed, the window leaves the backup as it was.
  store::state.conn.reset();
  EXPECT_EQ(std::make_pair(std::string("ok"), int64_t{200}), copy_of_bytes(db_file));
}

TEST_F(DatabaseMoved, RemovedDatabaseFailsTheScanInsteadOfReportingSuccess) {
  const std::string db_file = database_file(home.path());
  mark_and_select();
  for (const char* end : {"", "-wal", "-shm"}) fs::remove(db_file + end);
  scan();
  expect_refused("扫描");
  // A setting is a write of its own, refused too.
  chosen_directory = home.mkdir("archive");
  for (const std::string& button : {archive_choose_button, archive_save_button}) {
    tk::call({"after", "idle", button, "invoke"});
    pump();
  }
  EXPECT_NE(std::string::npos, tk::get_var(status_var).find("失败：" + kLost)) << tk::get_var(status_var);
  EXPECT_FALSE(test_files::exists(db_file));
}

}  // namespace
