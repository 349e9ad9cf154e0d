// Page 2 through the real window: the list and its count, the selection and
// the buttons, the scan command with its refusals, states and final text,
// a failed scan, the un-marking and the statistics-cache purge.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/platform.h"
#include "ui/pages/page2/page2.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/page2/page2_state.h"
#include "scan/scan_tag.h"
#include "ui/pages/page5/page5_widgets.h"
#include "store/path_stat.h"
#include "store/store.h"
#include "ui/widget_names.h"
#include "store/writer_guard.h"
#include "tests/ui/app_fixture.h"
#include "ui/tk/tk.h"
#include "tests/support/test_files.h"

using namespace ui;

namespace {

class Page2Window : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    data = home.mkdir("data") + platform::kPathSeparator;
    // Runs at every status text, that is inside the long operations.
    tk::create_command("test_on_status", [this](const tk::Words&) {
      statuses.push_back(status());
      if (on_status) on_status();
    });
    tk::call({"trace", "add", "variable", status_var, "write", "test_on_status"});
  }

  void mark(const std::string& key) {
    store::conn().execute("insert into target_path (pathname) values (?)", {key});
    store::conn().commit();
  }
  std::vector<std::vector<std::string>> rows() {
    std::vector<std::vector<std::string>> out;
    for (auto& item : tk::tree_children(marked_view)) out.push_back(tk::tree_values(marked_view, item));
    return out;
  }
  // Selects the row of a folder key as a click does, and lets the handler run.
  void select(const std::string& key) {
    for (auto& item : tk::tree_children(marked_view))
      if (tk::tree_values(marked_view, item).at(7) == key) tk::tree_selection_set(marked_view, {item});
    pump();
  }
  std::string state(const std::string& w) { return tk::cget(w, "-state"); }
  std::string status() { return tk::get_var(status_var); }
  int64_t dup_count(const std::string& file) {
    return store::as_int(store::conn().query_one("select dup_count from target_file where filename = ?", {file})[0]);
  }

  // The scan's final text, which page 3's reset right after it may replace.
  bool shown(const std::string& text) { return std::find(statuses.begin(), statuses.end(), text) != statuses.end(); }

  std::string data;
  std::function<void()> on_status;
  std::vector<std::string> statuses;  // every status text, in order
};

TEST_F(Page2Window, ListShowsEveryMarkedFolderWithItsStatisticsAndAPlainCount) {
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ("0 项", tk::get_var(marked_count_var));
  EXPECT_EQ("disabled", state(scan_button));
  EXPECT_EQ("disabled", state(unmark_button));
  EXPECT_EQ(scan_button_text, tk::get_var(scan_button_var));

  for (int i = 0; i < 1234; ++i)
    store::conn().execute("insert into target_path (pathname) values (?)", {"/m/" + std::to_string(i) + "/"});
  store::conn().commit();
  press(reload_button);
  EXPECT_EQ("1234 项", tk::get_var(marked_count_var));
  auto r = rows();
  ASSERT_EQ(1234u, r.size());
  EXPECT_EQ(std::vector<std::string>({"0 B", "0", "0", "0 B", "0", "0%", "0", "/m/999/"}), r[0]);
}

TEST_F(Page2Window, SelectionEnablesTheButtonsAndSurvivesARebuild) {
  mark("/a/");
  mark("/b/");
  reload_marked_list();
  select("/a/");
  EXPECT_EQ("/a/", page2.selected_path);
  EXPECT_EQ("normal", state(scan_button));
  EXPECT_EQ("normal", state(unmark_button));

  tk::set_state(scan_button, "disabled");
  press(reload_button);
  pump();  // the re-selection's event runs the handler once more
  auto sel = tk::tree_selection(marked_view);
  ASSERT_EQ(1u, sel.size());
  EXPECT_EQ("/a/", tk::tree_values(marked_view, sel[0]).at(7));
  EXPECT_EQ("normal", state(scan_button));
}

TEST_F(Page2Window, ScanRecordsHashesRecountsAndEndsWithItsFinalText) {
  home.write("data/one", "same content");
  home.write("data/sub/two", "same content");
  home.write("data/three", "other");
  mark(data);
  reload_marked_list();
  select(data);

  // What the window shows while the stages run.
  std::set<std::string> seen;
  on_status = [&] {
    if (!page2.scan_running) return;
    seen.insert(tk::get_var(scan_button_var) + "|" + state(min_size_button) + state(scan_button) +
                state(unmark_button));
  };
  press(scan_button);
  on_status = nullptr;
  EXPECT_EQ(std::set<std::string>({"正在扫描...|disableddisableddisabled"}), seen);

  EXPECT_TRUE(shown("扫描 " + data + " -> 4/4  已完成。"));
  EXPECT_FALSE(page2.scan_running);
  EXPECT_EQ(scan_button_text, tk::get_var(scan_button_var));
  for (auto& b : {min_size_button, scan_button, unmark_button}) EXPECT_EQ("normal", state(b)) << b;
  EXPECT_EQ(std::vector<std::vector<std::string>>({{"29 B", "3", "3", "24 B", "2", "66%", "2", data}}), rows());
  EXPECT_EQ(2, dup_count(data + "one"));
  EXPECT_EQ("0 项", tk::get_var(log_count_var));
  EXPECT_TRUE(warnings.empty());

  // A rescan with one copy gone: the other copy is no duplicate any more.
  unlink((data + test_files::native("sub/two")).c_str());
  press(scan_button);
  EXPECT_EQ(1, dup_count(data + "one"));
  EXPECT_EQ(std::vector<std::vector<std::string>>({{"17 B", "2", "2", "0 B", "0", "0%", "1", data}}), rows());
}

// A marked folder whose name is not UTF-8 (Latin-1 and GBK bytes): its row
// shows the name escaped and the scan works on its exact key. Windows names
// are UTF-16: Linux only.
#ifndef _WIN32
TEST_F(Page2Window, AFolderWhoseNameIsNotUtf8IsScannedByItsExactKey) {
  const std::string name = "caf\xe9 \xb2\xe2\xca\xd4";
  const std::string key = data + name + platform::kPathSeparator;
  const std::string escaped = data + "caf\\xe9 \\xb2\\xe2\\xca\\xd4/";
  home.write("data/" + name + "/\xff", "same content");
  home.write("data/" + name + test_files::native("/ok.txt"), "same content");
  mark(key);
  reload_marked_list();
  const std::string item = tk::tree_children(marked_view).at(0);
  EXPECT_EQ(escaped, tk::call({marked_view, "item", item, "-values"}).elements().at(7).str());
  tk::tree_selection_set(marked_view, {item});
  pump();
  ASSERT_EQ(key, page2.selected_path);

  press(scan_button);
  EXPECT_TRUE(shown("扫描 " + escaped + " -> 4/4  已完成。"));
  EXPECT_EQ(2, dup_count(key + "\xff"));
  EXPECT_EQ(2, dup_count(key + "ok.txt"));
  EXPECT_EQ(std::vector<std::vector<std::string>>({{"24 B", "2", "2", "24 B", "2", "100%", "1", key}}), rows());
  EXPECT_EQ("0 项", tk::get_var(log_count_var));
}
#endif

TEST_F(Page2Window, ScanRefusesWithoutASelectionAndWhileOneRuns) {
  on_scan_pressed();
  ASSERT_EQ(1u, warnings.size());
  EXPECT_EQ(std::make_pair(std::string("无法启动扫描"), std::string("请先选择一个目录。")), warnings[0]);
  EXPECT_EQ("disabled", state(scan_button));
  EXPECT_EQ("normal", state(min_size_button));

  home.write("data/f", "x");
  mark(data);
  mark("/other/");
  reload_marked_list();
  select(data);
  bool nested = false;
  on_status = [&] {
    if (nested || !page2.scan_running) return;
    nested = true;
    on_scan_pressed();  // the guard behind the disabled button
    select("/other/");  // remembered, but enables nothing
    EXPECT_EQ("disabled", state(scan_button));
    EXPECT_EQ("disabled", state(unmark_button));
  };
  press(scan_button);
  on_status = nullptr;
  ASSERT_EQ(2u, warnings.size());
  EXPECT_EQ("无法启动扫描", warnings[1].first);
  EXPECT_EQ("同一时间只能扫描一个目录。\n请在当前扫描结束后，再开始下一个扫描。", warnings[1].second);
  EXPECT_TRUE(shown("扫描 " + data + " -> 4/4  已完成。"));  // the run kept its own folder
  EXPECT_EQ("/other/", page2.selected_path);

  // Another writer holds the guard: refused before anything changes.
  store::WriterGuard other("test");
  press(scan_button);
  ASSERT_EQ(3u, warnings.size());
  EXPECT_EQ("无法启动扫描", warnings[2].first);
  EXPECT_EQ(scan_button_text, tk::get_var(scan_button_var));
  EXPECT_EQ("normal", state(scan_button));
}

TEST_F(Page2Window, FailedScanLeavesThePageUsable) {
  const std::string gone = home.mkdir("gone") + platform::kPathSeparator;
  mark(gone);
  reload_marked_list();
  select(gone);
  rmdir(gone.c_str());
  press(scan_button);
  EXPECT_FALSE(page2.scan_running);
  EXPECT_EQ(scan_button_text, tk::get_var(scan_button_var));
  for (auto& b : {min_size_button, scan_button, unmark_button}) EXPECT_EQ("normal", state(b)) << b;
  EXPECT_EQ("", store::WriterGuard::holder());
  // The failure is shown: the status bar names the operation and the reason
  // in Chinese, the log holds the operation, "失败" and the folder.
  EXPECT_EQ("扫描失败：文件或目录不存在", status());
  const auto log = tk::tree_children(log_view);
  ASSERT_FALSE(log.empty());
  const auto last = tk::tree_values(log_view, log.back());
  EXPECT_EQ((std::vector<std::string>{"扫描", "失败", gone}), std::vector<std::string>(last.begin() + 1, last.end()));

  home.mkdir("gone");
  home.write("gone/f", "x");
  press(scan_button);
  EXPECT_TRUE(shown("扫描 " + gone + " -> 4/4  已完成。"));
}

TEST_F(Page2Window, UnmarkingRemovesTheFolderAndItsFilesFromEveryCount) {
  const std::string a = home.mkdir("a") + platform::kPathSeparator, b = home.mkdir("b") + platform::kPathSeparator;
  home.write("a/x", "copy");
  home.write("b/y", "copy");
  mark(a);
  mark(b);
  reload_marked_list();
  for (auto& key : {a, b}) {
    select(key);
    press(scan_button);
  }
  ASSERT_EQ(2, dup_count(b + "y"));
  select(a);

  bool selected_meanwhile = false;
  on_status = [&] {
    if (selected_meanwhile) return;
    selected_meanwhile = true;
    select(b);  // during the recount: must not enable the buttons
    EXPECT_EQ("disabled", state(scan_button));
    EXPECT_EQ("disabled", state(min_size_button));
  };
  press(unmark_button);
  on_status = nullptr;
  EXPECT_TRUE(selected_meanwhile);
  EXPECT_EQ(1, dup_count(b + "y"));
  EXPECT_TRUE(store::conn().query("select 1 from target_file where filename = ?", {a + "x"}).empty());
  auto r = rows();
  ASSERT_EQ(1u, r.size());
  EXPECT_EQ(b, r[0].at(7));
  EXPECT_EQ("0", r[0].at(4));
  EXPECT_EQ("", page2.selected_path);
  EXPECT_EQ("disabled", state(scan_button));
  EXPECT_EQ("disabled", state(unmark_button));
  EXPECT_EQ("normal", state(min_size_button));

  // Refused while another writer holds the guard, before anything changes.
  select(b);
  store::WriterGuard other("test");
  press(unmark_button);
  ASSERT_EQ(1u, warnings.size());
  EXPECT_EQ("操作进行中", warnings[0].first);
  EXPECT_EQ("其他操作正在进行，请在其完成后再取消所选分析。", warnings[0].second);
  EXPECT_EQ(1u, rows().size());
  EXPECT_EQ(b, page2.selected_path);
  EXPECT_EQ("normal", state(unmark_button));
}

TEST_F(Page2Window, RefreshReadsTheCacheAndPurgeRecomputesIt) {
  home.write("data/f", "12345");
  mark(data);
  reload_marked_list();
  select(data);
  press(scan_button);
  ASSERT_EQ("5 B", rows().at(0).at(0));
  // Rows removed behind the cache's back, as a cleanup on page 3 does.
  store::conn().execute("delete from target_file");
  store::conn().commit();
  press(reload_button);
  EXPECT_EQ("5 B", rows().at(0).at(0));
  press(purge_stats_button);
  EXPECT_EQ("0 B", rows().at(0).at(0));
  EXPECT_EQ("1 项", tk::get_var(marked_count_var));
}

}  // namespace
