// A failure that escapes a handler reaches the status bar and page 4 in
// Chinese: the reason of its code, never its English text or its SQL.
#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <system_error>

#include "store/db.h"
#include "tests/ui/app_fixture.h"
#include "ui/pages/page_table.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"

using namespace ui;

namespace {

class FailureSinkTest : public AppTest {
 protected:
  // The newest log row without its time.
  std::vector<std::string> last_log() {
    const auto rows = tk::tree_children(log_view);
    if (rows.empty()) return {};
    const auto values = tk::tree_values(log_view, rows.back());
    return std::vector<std::string>(values.begin() + 1, values.end());
  }
};

TEST_F(FailureSinkTest, HandlerFailuresShowTheirChineseReasonAndTheirSubject) {
  struct Case {
    const char* command;
    std::function<void()> fail;
    const char* status;
  };
  const Case cases[] = {
      {"test_db_full", [] { throw store::DbError(SQLITE_FULL, "database or disk is full [COMMIT]"); },
       "测试操作失败：磁盘空间已满"},
      {"test_db_readonly",
       [] {
         throw store::DbError(SQLITE_READONLY,
                              "attempt to write a readonly database [delete from target_file where x = ?]");
       },
       "测试操作失败：数据库只读，无法写入"},
      {"test_denied", [] { throw std::system_error(EACCES, std::generic_category(), "opendir /x/"); },
       "测试操作失败：没有权限"},
      {"test_no_code", [] { throw std::runtime_error("something broke"); }, "测试操作失败：程序内部错误"},
      {"test_not_std", [] { throw 42; }, "测试操作失败：未知错误"},
  };
  std::vector<PageEntry> table;
  for (const Case& c : cases) {
    std::function<void()> fail = c.fail;
    table.push_back(
        {"", "", c.command, "测试操作", [fail](const tk::Words&) { fail(); }, [] { return "/the/folder/"; }});
  }
  register_page_table(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    tk::call({"after", "idle", c.command});
    pump();
    EXPECT_EQ(c.status, tk::get_var(status_var));
    EXPECT_EQ((std::vector<std::string>{"测试操作", "失败", "/the/folder/"}), last_log());
  }
}

// An error that Tcl itself raises carries the toolkit's English message:
// the user reads the generic reason.
TEST_F(FailureSinkTest, AToolkitErrorShowsTheGenericReason) {
  tk::call({"after", "idle", "error", "invalid command name \"nothing\""});
  pump();
  EXPECT_EQ("操作失败：程序内部错误", tk::get_var(status_var));
  EXPECT_EQ((std::vector<std::string>{"操作", "失败", ""}), last_log());
}

}  // namespace
