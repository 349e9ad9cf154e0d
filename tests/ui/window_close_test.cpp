// Closing the window in the middle of a scan, in the real window: the scan
// ends at its next commit point without a failure shown, the window is
// hidden at once and the one-writer guard is free again.
#include "platform/platform.h"
#include "store/db.h"
#include "store/stop_request.h"
#include "store/store.h"
#include "store/writer_guard.h"
#include "tests/ui/app_fixture.h"
#include "ui/pages/page2/page2.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"

using namespace ui;

namespace {

class WindowClose : public AppTest {
 protected:
  void TearDown() override {
    store::clear_stop_request();
    AppTest::TearDown();
  }
  int64_t count(const std::string& sql) { return store::as_int(store::conn().query_one(sql)[0]); }
};

TEST_F(WindowClose, DuringTheDigestStageTheScanEndsQuietlyAtItsCommitPoint) {
  const std::string data = home.mkdir("data") + platform::kPathSeparator;
  for (int i = 0; i < 250; ++i) home.write("data/f" + std::to_string(i), "same content");
  store::conn().execute("insert into target_path (pathname) values (?)", {data});
  store::conn().commit();
  reload_marked_list();
  for (auto& item : tk::tree_children(marked_view)) tk::tree_selection_set(marked_view, {item});
  pump();

  // The close arrives inside the redraw of the digest stage's first text,
  // as the frame's close button would.
  tk::create_command("test_on_status", [](const tk::Words&) {
    if (tk::get_var(status_var).find("3/4 生成校验码，已校验") != std::string::npos && !store::stop_requested())
      tk::call({"Fn_Window_Close"});
  });
  tk::call({"trace", "add", "variable", status_var, "write", "test_on_status"});
  const size_t log_rows = tk::tree_children(log_view).size();
  press(scan_button);

  EXPECT_TRUE(store::stop_requested());
  EXPECT_EQ("withdrawn", tk::calls({"wm", "state", root_window}));
  // No failure: the status bar still shows the scan's progress, the log has
  // no new row.
  EXPECT_EQ(std::string::npos, tk::get_var(status_var).find("失败")) << tk::get_var(status_var);
  EXPECT_EQ(log_rows, tk::tree_children(log_view).size());
  EXPECT_EQ("", store::WriterGuard::holder());
  // Recorded, a hundred digests committed, never recounted.
  EXPECT_FALSE(store::conn().in_transaction());
  EXPECT_EQ(250, count("select count(*) from target_file"));
  EXPECT_EQ(100, count("select count(*) from target_file where hashchecksum is not null"));
  EXPECT_EQ(0, count("select count(*) from target_file where dup_count > 1"));
}

}  // namespace
