// Start-up: first and second start, the guarded data phase with its
// messages, and the probe.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/platform.h"
#include "store/db.h"
#include "store/schema.h"
#include "store/store.h"
#include "ui/widget_names.h"
#include "tests/ui/app_fixture.h"
#include "tests/support/test_files.h"
#include "ui/tk/tk.h"
#include "ui/app.h"

using namespace ui;

namespace fs = std::filesystem;

namespace {

std::string read_file(const std::string& path) { return test_files::read_whole_file(path); }

std::vector<std::string> table_names(store::Db& db) {
  std::vector<std::string> names;
  for (auto& r : db.query("select name from sqlite_master where type = 'table' order by name"))
    names.push_back(store::as_text(r[0]));
  return names;
}

// Width and height from a GIF's logical screen descriptor.
std::pair<int, int> gif_size(const std::string& gif) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(gif[i]); };
  return {b(6) | b(7) << 8, b(8) | b(9) << 8};
}

bool window_built() { return tk::calls({"winfo", "exists", main_notebook}) == "1"; }

}  // namespace

class FirstStart : public AppTest {};

TEST_F(FirstStart, CreatesDataFolderDatabaseAndPictureAndEndsReady) {
  EXPECT_TRUE(platform::is_dir(data_folder(home.path())));
  EXPECT_EQ(home.path(), app.user_file_path);
  EXPECT_EQ(data_folder(home.path()), app.velmora_file_path);
  EXPECT_EQ(database_file(home.path()), app.db_file);
  EXPECT_EQ((std::vector<std::string>{"path_stat", "sys_config", "target_file", "target_path"}),
            table_names(store::conn()));

  std::string gif = read_file(test_files::join(data_folder(home.path()), "velmoradonate.gif"));
  ASSERT_GE(gif.size(), 10u);
  EXPECT_EQ("GIF89a", gif.substr(0, 6));
  EXPECT_EQ(std::make_pair(375, 239), gif_size(gif));
  EXPECT_EQ(read_file(std::string(TS_SOURCE_DIR) + "/resources/velmoradonate.gif"), gif);

  EXPECT_EQ(0, store::state.filesize_min);
  EXPECT_FALSE(store::state.purge_dir.has_value());
  EXPECT_EQ("准备就绪！", tk::get_var(status_var));
  EXPECT_TRUE(warnings.empty());
}

// A second start finds its data folder and database and keeps what they
// hold; the donation picture is written again over whatever is there.
class SecondStart : public AppTest {
  void before_start_up() override {
    test_files::make_dirs(data_folder(home.path()));
    store::Db db(database_file(home.path()));
    db.execute(
        "create table target_path (pathname text primary key not null unique,"
        " markedtime timestamp DEFAULT CURRENT_TIMESTAMP, finishedtime timestamp)");
    db.execute("insert into target_path (pathname) values (?)", {store::Value{test_files::join(home.path(), "")}});
    db.commit();
    home.write("岚舟重复文件清理/velmoradonate.gif", "not the picture");
  }
};

TEST_F(SecondStart, KeepsDataAndRewritesThePicture) {
  auto rows = store::conn().query("select pathname from target_path");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(test_files::join(home.path(), ""), store::as_text(rows[0][0]));
  EXPECT_EQ((std::vector<std::string>{"path_stat", "sys_config", "target_file", "target_path"}),
            table_names(store::conn()));
  EXPECT_EQ(read_file(std::string(TS_SOURCE_DIR) + "/resources/velmoradonate.gif"),
            read_file(test_files::join(data_folder(home.path()), "velmoradonate.gif")));
  EXPECT_TRUE(warnings.empty());
}

// The guarded steps: the first that fails stops the data phase; its message
// shows in the one warning box once the notebook exists, then start-up ends
// with exit code 1 and nothing more is built.
class GuardedFailure : public StartupTest {
 protected:
  void expect_failure(const std::string& message) {
    // The box shows once the notebook with its six pages exists, before the
    // status bar.
    auto record = tk::dialogs().warning;
    tk::dialogs().warning = [&](const std::string& t, const std::string& m) {
      record(t, m);
      tabs_at_warning = tk::call({main_notebook, "tabs"}).elements().size();
      status_bar_at_warning = tk::calls({"winfo", "exists", status_frame}) == "1";
    };
    ASSERT_EQ(1, start());
    EXPECT_EQ(6u, tabs_at_warning);
    EXPECT_FALSE(status_bar_at_warning);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("系统错误", warnings[0].first);
    EXPECT_EQ(message, warnings[0].second);
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(questions.empty());
  }
  size_t tabs_at_warning = 0;
  bool status_bar_at_warning = true;
};

TEST_F(GuardedFailure, FileInPlaceOfDataFolderShowsTheDataFolderMessageAndOpensNoDatabase) {
  home.write("岚舟重复文件清理", "a file, not a folder");
  expect_failure("无法创建数据目录！\n请检查 " + home.path() + " 目录的写入权限。");
  EXPECT_FALSE(store::state.conn);
  EXPECT_TRUE(platform::is_file(data_folder(home.path())));
}

TEST_F(GuardedFailure, UnwritablePictureShowsTheDataFileMessageAndSkipsTheRestOfTheDataPhase) {
  std::string picture = test_files::join(data_folder(home.path()), "velmoradonate.gif");
#ifdef _WIN32
  const bool superuser = true;  // no permission bits to use: a folder in the picture's place
#else
  const bool superuser = geteuid() == 0;
#endif
  if (superuser) {
    // Permissions do not stop the superuser; a folder in the picture's place does.
    test_files::make_dirs(picture);
  } else {
#ifndef _WIN32
    home.write("岚舟重复文件清理/velmoradonate.gif", "old");
    chmod(picture.c_str(), 0444);
#endif
  }
  expect_failure("无法创建数据文件！\n请检查 " + data_folder(home.path()) + " 目录的写入权限。");
  // The connection was opened (the file exists) but no schema step ran.
  store::Db db(database_file(home.path()));
  EXPECT_TRUE(table_names(db).empty());
}

TEST_F(GuardedFailure, DatabaseWhoseSchemaStepFailsShowsTheSchemaMessage) {
  home.write("岚舟重复文件清理/velmoratwinsweep.db", std::string(4096, 'x'));
  expect_failure("数据库初始失败！\n请删除 " + data_folder(home.path()) + " 目录下的数据文件。");
}

// Another program holds the database's lock at start (an exclusive lock,
// or a write transaction beside the write-ahead log): the box says the
// database is in use, never to delete it, and start-up ends with 1. The
// lock is waited for first: a short busy timeout keeps the test quick, and
// start-up taking at least that long shows the wait was made.
class LockedAtStart : public GuardedFailure {
 protected:
  static constexpr std::chrono::milliseconds kWait{200};
  void TearDown() override {
    store::state.busy_timeout = store::Db::kBusyTimeout;
    GuardedFailure::TearDown();
  }
  void expect_in_use(bool exclusive) {
    store::state.busy_timeout = kWait;
    test_files::make_dirs(data_folder(home.path()));
    const std::string file = database_file(home.path());
    store::Db other(file);
    if (exclusive) {
      // A whole schema; a committed write in exclusive mode keeps the file
      // locked against every reader.
      store::create_schema(other);
      other.execute("PRAGMA journal_mode=DELETE");
      other.execute("PRAGMA locking_mode=EXCLUSIVE");
      other.execute("insert into target_path (pathname) values ('/x/')");
      other.commit();
    } else {
      // Readers go on beside the log; the schema step needs the write lock.
      other.execute(
          "create table target_path (pathname text primary key not null unique,"
          " markedtime timestamp DEFAULT CURRENT_TIMESTAMP, finishedtime timestamp)");
      other.execute("BEGIN IMMEDIATE");
      other.execute("insert into target_path (pathname) values ('/x/')");
    }
    const auto started = std::chrono::steady_clock::now();
    expect_failure("数据库正被其他程序使用！\n请关闭正在使用 " + file + " 的程序（例如另一个本软件窗口）后再启动。");
    EXPECT_GE(std::chrono::steady_clock::now() - started, kWait);
    other.commit();
  }
};

TEST_F(LockedAtStart, ExclusiveLock) { expect_in_use(true); }
TEST_F(LockedAtStart, WriterBesideTheLog) { expect_in_use(false); }

// The probe: a database that answers the schema step but whose target_path
// lacks a column the program reads ends start-up before any window shows,
// without a message.
TEST_F(StartupTest, ProbeFailsOnTargetPathWithoutFinishedtime) {
  test_files::make_dirs(data_folder(home.path()));
  {
    store::Db db(database_file(home.path()));
    db.execute(
        "create table target_path (pathname text primary key not null unique,"
        " markedtime timestamp DEFAULT CURRENT_TIMESTAMP)");
  }
  EXPECT_EQ(1, start());
  // The stop is shown in the system-error box, with the reason in Chinese
  // (the statement and SQLite's message go to standard error).
  ASSERT_EQ(1u, warnings.size());
  EXPECT_EQ("系统错误", warnings[0].first);
  EXPECT_EQ("启动失败！\n数据库操作出错", warnings[0].second);
  // The box closes the program: its window is gone with the interpreter.
  EXPECT_THROW(window_built(), tk::TkError);
  // The schema step ran (tables that exist are left alone); the settings
  // load did not.
  store::Db db(database_file(home.path()));
  EXPECT_EQ((std::vector<std::string>{"path_stat", "sys_config", "target_file", "target_path"}), table_names(db));
}

TEST_F(StartupTest, FolderInPlaceOfDatabaseFileEndsWithoutWindow) {
  test_files::make_dirs(database_file(home.path()));
  EXPECT_EQ(1, start());
  ASSERT_EQ(1u, warnings.size());
  EXPECT_EQ("系统错误", warnings[0].first);
  EXPECT_EQ("启动失败！\n无法打开数据库文件", warnings[0].second);
  // The box closes the program: its window is gone with the interpreter.
  EXPECT_THROW(window_built(), tk::TkError);
}
