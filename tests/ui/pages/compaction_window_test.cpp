// Page 5's compaction in the running window: the window handles its events
// while the compaction runs (the page's other writers refused meanwhile), and
// a close of the window meanwhile ends it with the database as it was. Another connection holds the write lock when the
// button is pressed, so the compaction is certainly still running when the
// window's first event turn comes; a timer set before the press releases or
// closes from there.
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "store/db.h"
#include "store/stop_request.h"
#include "store/store.h"
#include "store/writer_guard.h"
#include "tests/ui/app_fixture.h"
#include "ui/pages/page5/page5_widgets.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"
#include "tests/support/test_files.h"

using namespace ui;

namespace fs = std::filesystem;

namespace {

class CompactionWindow : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    // Rows written and deleted again leave free pages for the compaction.
    store::Db& db = store::conn();
    const std::string pad(400, 'x');
    for (int i = 0; i < 3000; ++i)
      db.execute("insert into target_file (filename, pathname, filesize) values (?, '/t/', 1)",
                 {"/t/" + std::to_string(i) + pad});
    db.commit();
    db.execute("delete from target_file");
    db.execute("insert into sys_config (item, int_value) values ('kept', 7)");
    db.commit();
    // The log copied into the file, so that the file's size shows the data:
    // how many pages the delete writes (and so whether the commit alone
    // starts a checkpoint) depends on how SQLite was built.
    db.checkpoint_truncating();
    file = database_file(home.path());
    before = test_files::file_size(file);
    other = std::make_unique<store::Db>(file);
    other->execute("insert into sys_config (item, int_value) values ('other', 1)");
    ASSERT_TRUE(other->in_transaction());
  }
  void TearDown() override {
    other.reset();
    store::clear_stop_request();
    AppTest::TearDown();
  }
  int64_t number(const std::string& sql) { return store::as_int(store::conn().query_one(sql)[0]); }

  std::string file;
  uintmax_t before = 0;
  std::unique_ptr<store::Db> other;  // a second connection, holding the write lock
};

TEST_F(CompactionWindow, TheWindowHandlesItsEventsWhileTheCompactionRuns) {
  int turns = 0;
  std::string holder_then;
  tk::after(0, [&] {
    ++turns;
    holder_then = store::WriterGuard::holder();
    // The other writers of this page are refused meanwhile.
    tk::call({db_reset_button, "invoke"});
    tk::call({compact_button, "invoke"});
    other->commit();
  });
  tk::call({compact_button, "invoke"});

  // The timer ran inside the compaction, which then went on and finished.
  EXPECT_EQ(1, turns);
  EXPECT_EQ("数据库整理压缩", holder_then);
  EXPECT_EQ("", store::WriterGuard::holder());
  EXPECT_LT(test_files::file_size(file) * 4, before);
  EXPECT_EQ(0, number("pragma freelist_count"));
  EXPECT_EQ(2, number("select count(*) from sys_config where item in ('kept', 'other')"));
  EXPECT_TRUE(questions.empty());
  ASSERT_EQ(2u, warnings.size());
  EXPECT_EQ("其他操作正在进行，请在其完成后再清空数据库。", warnings[0].second);
  EXPECT_EQ("其他操作正在进行，请在其完成后再整理压缩数据库。", warnings[1].second);
  EXPECT_EQ(std::string::npos, tk::get_var(status_var).find("失败")) << tk::get_var(status_var);
}

TEST_F(CompactionWindow, ACloseDuringTheCompactionEndsItWithTheDatabaseAsItWas) {
  tk::after(0, [] { tk::call({"Fn_Window_Close"}); });
  tk::call({compact_button, "invoke"});

  // Ended quietly at once, the guard free, the window hidden.
  EXPECT_TRUE(store::stop_requested());
  EXPECT_EQ("withdrawn", tk::calls({"wm", "state", root_window}));
  EXPECT_EQ("", store::WriterGuard::holder());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(std::string::npos, tk::get_var(status_var).find("失败")) << tk::get_var(status_var);
  // Not compacted, and sound: the other connection's write goes through
  // (committed past the wrapper, whose commit is a stop point).
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other->handle(), "COMMIT", nullptr, nullptr, nullptr));
  EXPECT_EQ("ok", store::as_text(store::conn().query_one("pragma integrity_check")[0]));
  EXPECT_GT(number("pragma freelist_count"), 0);
  EXPECT_EQ(2, number("select count(*) from sys_config where item in ('kept', 'other')"));
  EXPECT_FALSE(store::conn().in_transaction());
}

}  // namespace
