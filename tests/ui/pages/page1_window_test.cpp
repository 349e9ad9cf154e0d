// Page 1 in the real window: start state, drives, the folder tree, the
// content list, the mark button and marking, awkward names and folders that
// cannot be entered or listed. Clicks are real pointer events on the rows.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "ui/pages/page3/page3_widgets.h"
#include "platform/platform.h"
#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/pages/page2/page2_widgets.h"
#include "store/db.h"
#include "store/store.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/pages/page1_fixture.h"
#include "tests/support/permissions.h"
#include "store/format.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"

using namespace ui;

namespace {

using Names = std::vector<std::string>;

class Page1Window : public Page1Test {
 protected:
  void before_start_up() override {
    home.mkdir("alpha/inner");
    home.mkdir("Beta");
    home.write("alpha/inner/deep.txt", "abc");
    home.write("notes.txt", "hello");
    home.mkdir("elsewhere/target");
    ASSERT_EQ(0, symlink((home / "elsewhere/target").c_str(), (home / "linkdir").c_str()));
  }

  Names content_row(const std::string& name) {
    for (auto& item : tk::tree_children(content_view))
      if (tk::tree_values(content_view, item).at(0) == name) return tk::tree_values(content_view, item);
    ADD_FAILURE() << "no row " << name;
    return {};
  }
  std::string mark_state() { return tk::cget(mark_button, "-state"); }
  void press(const std::string& button) {
    tk::call({button, "invoke"});
    pump();
  }
  std::string data_dir_name() { return "岚舟重复文件清理"; }
};

TEST_F(Page1Window, AfterStartBothPanesShowHomeAndNoDriveIsChosen) {
  EXPECT_EQ(home.path(), path_text());
  EXPECT_EQ(home.path(), platform::current_dir());
  EXPECT_EQ((Names{"alpha", "Beta", "elsewhere", "linkdir", data_dir_name()}), column1(folder_tree_view));
  EXPECT_EQ("5 项", tk::get_var(folder_tree_count_var));
  EXPECT_EQ((Names{"alpha", "Beta", "elsewhere", "linkdir", data_dir_name(), "notes.txt"}), column1(content_view));
  EXPECT_EQ("6 项", tk::get_var(content_count_var));
  EXPECT_EQ((Names{"linkdir", "链接", "", "", "", "", "", "", ""}), content_row("linkdir"));
  EXPECT_EQ((Names{"notes.txt", "", "", "5 B", "", "", "", "", ""}), content_row("notes.txt"));
  EXPECT_EQ("disabled", mark_state());
  // The one drive of this system, not selected.
  EXPECT_EQ((Names{"/"}), page1.disk_list);
  std::string rb = drive_button(0);
  EXPECT_EQ("/", tk::cget(rb, "-text"));
  EXPECT_EQ("0", tk::calls({rb, "instate", "selected"}));
  EXPECT_EQ((Names{"95", "10"}), place_xy(rb));
  EXPECT_EQ("", tk::get_var(drive_var));
}

TEST_F(Page1Window, WidgetsStandWhereTheLayoutPutsThem) {
  struct Placed {
    std::string widget;
    Names xy;
  } placed[] = {
      {folder_tree_frame, {"10", "113"}},   {drive_caption, {"10", "10"}},       {current_folder_caption, {"10", "40"}},
      {current_folder_text, {"100", "40"}}, {folder_tree_caption, {"10", "90"}}, {folder_tree_count, {"55", "92"}},
      {folder_up_button, {"210", "85"}},    {content_caption, {"255", "90"}},    {content_notice, {"425", "90"}},
      {content_count, {"333", "92"}},       {mark_button, {"878", "85"}},        {content_view_frame, {"255", "113"}},
  };
  for (auto& p : placed) EXPECT_EQ(p.xy, place_xy(p.widget)) << p.widget;
  EXPECT_EQ("106", tk::cget(current_folder_text, "-width"));
  EXPECT_EQ("2", tk::cget(current_folder_text, "-height"));
  EXPECT_EQ("disabled", tk::cget(current_folder_text, "-state"));
  EXPECT_EQ("4", tk::cget(folder_up_button, "-width"));
  for (const auto& tv : {folder_tree_view, content_view}) {
    EXPECT_EQ("19", tk::cget(tv, "-height"));
    EXPECT_EQ("browse", tk::cget(tv, "-selectmode"));
    EXPECT_EQ("headings", tk::cget(tv, "-show"));
  }
  struct Column {
    std::string id, heading, width, anchor;
  } columns[] = {{"c1", "名称", "175", "w"},      {"c2", "类型", "35", "center"}, {"c3", "分析", "35", "center"},
                 {"c4", "占用容量", "76", "e"},   {"c5", "文件数量", "76", "e"},  {"c6", "非空目录数", "76", "e"},
                 {"c7", "子目录数量", "76", "e"}, {"c8", "重复数量", "70", "e"},  {"c9", "重复容量", "70", "e"}};
  for (auto& c : columns) {
    EXPECT_EQ(c.heading, tk::calls({content_view, "heading", c.id, "-text"}));
    EXPECT_EQ(c.width, tk::calls({content_view, "column", c.id, "-width"}));
    EXPECT_EQ(c.anchor, tk::calls({content_view, "column", c.id, "-anchor"}));
  }
  EXPECT_EQ("215", tk::calls({folder_tree_view, "column", "c1", "-width"}));
  EXPECT_EQ("名称", tk::calls({folder_tree_view, "heading", "c1", "-text"}));
  // Bindings and commands name their handlers.
  EXPECT_EQ("Fn_wg_tv_Main_Path_Selected", tk::calls({"bind", folder_tree_view, "<<TreeviewSelect>>"}));
  EXPECT_EQ("tv_Content_Double1", tk::calls({"bind", content_view, "<Double-1>"}));
  EXPECT_EQ("Button_ContentMark_Click", tk::cget(mark_button, "-command"));
}

TEST_F(Page1Window, TreeSelectionShowsContentsAndDoubleClickAndUpMoveTheWorkingFolder) {
  click(folder_tree_view, "alpha");
  EXPECT_EQ((Names{"inner"}), column1(content_view));
  EXPECT_EQ("1 项", tk::get_var(content_count_var));
  EXPECT_EQ(home.path(), path_text());  // the tree and the working folder stay
  EXPECT_EQ(home.path(), page1.current_path);

  double_click(folder_tree_view, "alpha");
  EXPECT_EQ(home / "alpha", path_text());
  EXPECT_EQ(home / "alpha", platform::current_dir());
  EXPECT_EQ((Names{"inner"}), column1(folder_tree_view));
  EXPECT_EQ("1 项", tk::get_var(folder_tree_count_var));
  EXPECT_EQ(home / "alpha", page1.current_content_path);

  // Entering a folder from the content list shows it in both panes.
  double_click(content_view, "inner");
  EXPECT_EQ(home / "alpha/inner", path_text());
  EXPECT_TRUE(column1(folder_tree_view).empty());
  EXPECT_EQ("0 项", tk::get_var(folder_tree_count_var));
  EXPECT_EQ((Names{"deep.txt"}), column1(content_view));

  press(folder_up_button);
  EXPECT_EQ(home / "alpha", path_text());
  EXPECT_EQ(home / "alpha", page1.current_path);
  EXPECT_EQ((Names{"inner"}), column1(content_view));
  press(folder_up_button);
  EXPECT_EQ(home.path(), path_text());
  EXPECT_EQ(home.path(), page1.current_content_path);
  EXPECT_EQ(5u, column1(folder_tree_view).size());
}

TEST_F(Page1Window, DriveButtonGoesToTheRootAndUpStaysThere) {
  double_click(folder_tree_view, "alpha");
  press(drive_button(0));
  EXPECT_EQ("/", tk::get_var(drive_var));
  EXPECT_EQ("/", path_text());
  EXPECT_EQ("/", platform::current_dir());
  EXPECT_EQ("/", page1.current_path);
  EXPECT_EQ("/", page1.current_content_path);
  Names root = column1(folder_tree_view);
  EXPECT_NE(root.end(), std::find(root.begin(), root.end(), "tmp"));
  Names root_content = column1(content_view);

  press(folder_up_button);
  EXPECT_EQ("/", path_text());
  EXPECT_EQ(root, column1(folder_tree_view));
  EXPECT_EQ(root_content, column1(content_view));
  // Moving through folders does not change the chosen drive.
  double_click(folder_tree_view, "tmp");
  EXPECT_EQ("/tmp", path_text());
  EXPECT_EQ("/", tk::get_var(drive_var));
  press(drive_button(0));
  EXPECT_EQ("/", path_text());
}

TEST_F(Page1Window, MarkButtonFollowsTheSelectionAndDoubleClickDisablesIt) {
  click(content_view, "notes.txt");
  EXPECT_EQ("disabled", mark_state());
  EXPECT_EQ(home / "notes.txt", page1.selected_content_path);
  click(content_view, "alpha");
  EXPECT_EQ("normal", mark_state());
  click(content_view, "linkdir");
  EXPECT_EQ("normal", mark_state());
  EXPECT_EQ(home / "elsewhere/target", page1.selected_content_path);
  // The tree moves the content list to another folder: the entry chosen
  // before is no longer shown, so it can no longer be marked.
  click(folder_tree_view, "Beta");
  EXPECT_EQ("disabled", mark_state());
  EXPECT_EQ("", page1.selected_content_path);
  press(mark_button);
  EXPECT_TRUE(marked().empty());
  double_click(folder_tree_view, "alpha");
  click(content_view, "inner");
  EXPECT_EQ("normal", mark_state());
  // "↑.." likewise; a double click disables it in any case.
  press(folder_up_button);
  EXPECT_EQ("disabled", mark_state());
  EXPECT_EQ("", page1.selected_content_path);
  click(content_view, "alpha");
  double_click(content_view, "alpha");
  EXPECT_EQ("disabled", mark_state());
}

TEST_F(Page1Window, DoubleClickOnAFileChangesNothingButTheButton) {
  double_click(content_view, "notes.txt");
  EXPECT_EQ("disabled", mark_state());
  EXPECT_EQ(home.path(), path_text());
  EXPECT_EQ(home.path(), platform::current_dir());
  EXPECT_EQ(6u, column1(content_view).size());
  EXPECT_EQ(5u, column1(folder_tree_view).size());
}

TEST_F(Page1Window, MarkingShowsOnPage2AndAsSignAndMarkingTwiceChangesNoRow) {
  click(content_view, "alpha");
  press(mark_button);
  EXPECT_EQ((Names{home.path() + "/alpha/"}), marked());
  EXPECT_FALSE(store::conn().in_transaction());
  // Page 2 lists it; the content list shows the sign and the (empty) figures.
  auto rows = tk::tree_children(marked_view);
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(home.path() + "/alpha/", tk::tree_values(marked_view, rows[0]).at(7));
  EXPECT_EQ((Names{"alpha", "目录", "√", "", "0", "0", "0", "0", ""}), content_row("alpha"));
  EXPECT_EQ("", content_row("Beta").at(2));
  EXPECT_EQ("normal", mark_state());
  // Page 3 is back at its home list, which holds the new folder.
  auto home_rows = tk::tree_children(main_folder_view);
  ASSERT_EQ(1u, home_rows.size());
  EXPECT_EQ(home.path() + "/alpha/", tk::tree_values(main_folder_view, home_rows[0]).back());

  store::Row before = store::conn().query_one("select pathname, markedtime from target_path");
  press(mark_button);
  EXPECT_EQ(before, store::conn().query_one("select pathname, markedtime from target_path"));
  EXPECT_EQ(1u, tk::tree_children(marked_view).size());

  // Below a marked folder the entries carry the sign too.
  click(folder_tree_view, "alpha");
  EXPECT_EQ("√", content_row("inner").at(2));
}

TEST_F(Page1Window, MarkingALinkMarksItsTargetAndRebuildsTheListShown) {
  click(content_view, "linkdir");
  press(mark_button);
  EXPECT_EQ((Names{home.path() + "/elsewhere/target/"}), marked());
  EXPECT_EQ((Names{"linkdir", "链接", "√", "", "0", "0", "0", "0", ""}), content_row("linkdir"));
  EXPECT_EQ("", content_row("elsewhere").at(2));

  // The list shows a folder chosen in the tree, not the tree's own folder:
  // that same folder is rebuilt with the new sign.
  click(folder_tree_view, "alpha");
  click(content_view, "inner");
  press(mark_button);
  EXPECT_EQ(home / "alpha", page1.current_content_path);
  EXPECT_EQ((Names{"inner"}), column1(content_view));
  EXPECT_EQ("√", content_row("inner").at(2));
}

TEST_F(Page1Window, DoubleClickWithNothingSelectedDoesNothing) {
  // On the headings: no row is selected yet.
  for (const auto& tv : {folder_tree_view, content_view}) {
    for (int i = 0; i < 2; ++i) {
      tk::call({"event", "generate", tv, "<ButtonPress-1>", "-x", 20, "-y", 5});
      tk::call({"event", "generate", tv, "<ButtonRelease-1>", "-x", 20, "-y", 5});
      pump();
    }
  }
  EXPECT_EQ(home.path(), path_text());
  EXPECT_EQ(5u, column1(folder_tree_view).size());
  EXPECT_EQ(6u, column1(content_view).size());
  EXPECT_EQ("", page1.selected_content_path);
}

class Page1AwkwardNames : public Page1Window {
 protected:
  void before_start_up() override {
    for (auto& n : awkward) home.mkdir(n + "/sub");
    home.mkdir(bad + "/sub");
    home.write(std::string("a [x] $y.txt"), "12345");
  }
  const std::vector<std::string> awkward = {"with blanks  ", "[exec rm -rf ~]", "$HOME",   "{brace", "close}",
                                            "q\"uote's",     "中文目录",        "emoji 😀", "📁档案",  "two\nlines"};
  const std::string bad = std::string("bad\xff\xfe name");
};

TEST_F(Page1AwkwardNames, AreShownAsTheirOwnNamesAndCanBeEnteredAndMarked) {
  Names tree = column1(folder_tree_view);
  for (auto& n : awkward) EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), n)) << n;
  // Stray bytes are shown escaped.
  EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "bad\\xff\\xfe name"));
  EXPECT_EQ((Names{"a [x] $y.txt", "", "", "5 B", "", "", "", "", ""}), content_row("a [x] $y.txt"));

  for (auto& n : awkward) {
    double_click(folder_tree_view, n);
    EXPECT_EQ(home / n, path_text()) << n;
    EXPECT_EQ(home / n, platform::current_dir());
    EXPECT_EQ((Names{"sub"}), column1(folder_tree_view)) << n;
    press(folder_up_button);
  }
  double_click(folder_tree_view, "bad\\xff\\xfe name");
  EXPECT_EQ(home / bad, platform::current_dir());
  EXPECT_EQ(home.path() + "/bad\\xff\\xfe name", path_text());
  EXPECT_EQ((Names{"sub"}), column1(folder_tree_view));
  EXPECT_EQ((Names{"sub"}), column1(content_view));
  press(folder_up_button);

  // The Tcl-special name is stored as it is.
  click(content_view, "[exec rm -rf ~]");
  EXPECT_EQ("normal", mark_state());
  press(mark_button);
  EXPECT_EQ((Names{home.path() + "/[exec rm -rf ~]/"}), marked());
  EXPECT_EQ("√", content_row("[exec rm -rf ~]").at(2));
  // A name that is not UTF-8 is marked with its exact bytes. Page 2 shows
  // it escaped, and choosing its row there chooses the exact key.
  click(content_view, "bad\\xff\\xfe name");
  EXPECT_EQ(home / bad, page1.selected_content_path);
  EXPECT_EQ("normal", mark_state());
  press(mark_button);
  EXPECT_EQ((Names{home.path() + "/[exec rm -rf ~]/", home / bad + "/"}), marked());
  EXPECT_EQ("√", content_row("bad\\xff\\xfe name").at(2));
  std::string bad_row;
  for (auto& item : tk::tree_children(marked_view))
    if (tk::call({marked_view, "item", item, "-values"}).elements().at(7).str() == home.path() + "/bad\\xff\\xfe name/")
      bad_row = item;
  ASSERT_FALSE(bad_row.empty());
  tk::tree_selection_set(marked_view, {bad_row});
  pump();
  EXPECT_EQ(home / bad + "/", page2.selected_path);
}

// The lists show a newline as a mark on the name's one row; marking works
// on the exact names, which page 2 lists the same way.
TEST_F(Page1AwkwardNames, NamesWithEmojiOrANewlineAreMarkedExactlyAndShownOnOneRow) {
  auto shown = [](const std::string& tv, const std::string& item) {
    return tk::call({tv, "item", item, "-values"}).elements().at(0).str();
  };
  EXPECT_EQ("two␤lines", shown(folder_tree_view, item_of(folder_tree_view, "two\nlines")));
  EXPECT_EQ("two␤lines", shown(content_view, item_of(content_view, "two\nlines")));
  for (const std::string n : {"📁档案", "two\nlines"}) {
    click(content_view, n);
    EXPECT_EQ("normal", mark_state()) << n;
    press(mark_button);
  }
  EXPECT_EQ((Names{home.path() + "/two\nlines/", home.path() + "/📁档案/"}), marked());
  EXPECT_EQ("√", content_row("📁档案").at(2));
  EXPECT_EQ("√", content_row("two\nlines").at(2));
  // Page 2: one row per folder, its key column exact, its text on one line.
  Names keys, texts;
  for (auto& item : tk::tree_children(marked_view)) {
    keys.push_back(tk::tree_values(marked_view, item).at(7));
    texts.push_back(tk::call({marked_view, "item", item, "-values"}).elements().at(7).str());
  }
  std::sort(keys.begin(), keys.end());
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(marked(), keys);
  EXPECT_EQ((Names{home.path() + "/two␤lines/", home.path() + "/📁档案/"}), texts);
}

TEST_F(Page1Window, CountsUseThousandsSeparators) {
  for (int i = 0; i < 1200; ++i) home.mkdir("many/d" + std::to_string(i));
  double_click(folder_tree_view, "Beta");  // leave home, so that it is listed afresh
  press(folder_up_button);
  double_click(folder_tree_view, "many");
  EXPECT_EQ("1,200 项", tk::get_var(folder_tree_count_var));
  EXPECT_EQ("1,200 项", tk::get_var(content_count_var));
  Names tree = column1(folder_tree_view);
  EXPECT_EQ("d0", tree.front());
  EXPECT_EQ("d1", tree[1]);
  EXPECT_EQ("d10", tree[2]);
}

TEST_F(Page1Window, FoldersThatCannotBeEnteredOrListedLeaveTheTreeWhereItWasAndTheContentListEmpty) {
  home.mkdir("locked/sub");
  home.mkdir("enter_only/sub");
  home.mkdir("list_only/sub");
  home.write("list_only/file", "x");
  double_click(folder_tree_view, "Beta");
  press(folder_up_button);  // home listed afresh, with the new folders
  PermissionsEnforced guard;
  if (!permissions_are_enforced()) GTEST_SKIP() << "permissions are not enforced here";
  chmod((home / "locked").c_str(), 0);
  chmod((home / "enter_only").c_str(), 0111);
  chmod((home / "list_only").c_str(), 0444);
  const Names home_tree = column1(folder_tree_view);
  const std::string home_count = tk::get_var(folder_tree_count_var);
  const Names home_content = column1(content_view);
  auto log_rows = [] { return tk::tree_children(log_view).size(); };
  auto last_log = [] {
    auto rows = tk::tree_children(log_view);
    auto v = tk::tree_values(log_view, rows.back());
    return Names{v.at(1), v.at(2), v.at(3)};
  };
  auto expect_home_shown = [&](const char* what) {
    EXPECT_EQ(home.path(), path_text()) << what;
    EXPECT_EQ(home.path(), platform::current_dir()) << what;
    EXPECT_EQ(home.path(), page1.current_path) << what;
    EXPECT_EQ(home_tree, column1(folder_tree_view)) << what;
    EXPECT_EQ(home_count, tk::get_var(folder_tree_count_var)) << what;
  };

  // Neither listed nor entered: the first click empties the content list
  // (its count keeps its text) with one log entry, and leaves nothing there
  // to mark; the double click leaves the tree on home with one more.
  click(content_view, "alpha");
  ASSERT_EQ("normal", mark_state());
  const std::string home_content_count = tk::get_var(content_count_var);
  size_t logs = log_rows();
  click(folder_tree_view, "locked");
  EXPECT_EQ(Names{}, column1(content_view));
  EXPECT_EQ(home_content_count, tk::get_var(content_count_var));
  EXPECT_EQ("disabled", mark_state());
  EXPECT_EQ("", page1.selected_content_path);
  // Home is listed again when it is asked for again ("↑.." from Beta).
  double_click(folder_tree_view, "Beta");
  press(folder_up_button);
  EXPECT_EQ(home_content, column1(content_view));
  EXPECT_EQ(home.path(), page1.current_content_path);
  ASSERT_EQ(logs + 1, log_rows());
  EXPECT_EQ((Names{"扫描目录", "失败", store::log_subject(home / "locked", "没有权限")}), last_log());
  logs = log_rows();
  double_click(folder_tree_view, "locked");
  expect_home_shown("locked");
  EXPECT_LT(logs, log_rows());
  EXPECT_EQ((Names{"扫描目录", "失败", store::log_subject(home / "locked", "没有权限")}), last_log());

  // Entered but not listed: both panes stay on home, and "↑.." goes on
  // from there.
  double_click(folder_tree_view, "enter_only");
  expect_home_shown("enter_only");
  EXPECT_EQ((Names{"扫描目录", "失败", store::log_subject(home / "enter_only", "没有权限")}), last_log());

  // Listed, but its file's size cannot be read: that entry is left out with
  // a log entry and the rest is shown.
  logs = log_rows();
  click(folder_tree_view, "list_only");
  EXPECT_EQ((Names{"sub"}), column1(content_view));
  EXPECT_EQ("1 项", tk::get_var(content_count_var));
  EXPECT_EQ(home / "list_only", page1.current_content_path);
  EXPECT_EQ(logs + 1, log_rows());
  EXPECT_EQ((Names{"扫描目录", "失败", home / "list_only/file" + "（没有权限）"}), last_log());
  chmod((home / "list_only").c_str(), 0755);
  chmod((home / "locked").c_str(), 0755);
  chmod((home / "enter_only").c_str(), 0755);
}

}  // namespace
