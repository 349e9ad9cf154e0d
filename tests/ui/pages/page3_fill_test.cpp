// Page 3's duplicate file list filled in slices, in the real window: what the
// user does at an event turn in the middle of a fill. A folder picked then
// or the home list asked for then takes the list over whole, a delete run
// started then works on the rows shown and reloads the list, and a selection
// button pressed then acts on the finished list.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/db.h"
#include "store/schema.h"
#include "store/store.h"
#include "tests/support/file_rows.h"
#include "tests/ui/app_fixture.h"
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"
#include "tests/support/test_files.h"

using namespace ui;

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

std::string digest(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", n);
  std::string d;
  for (int i = 0; i < 16; ++i) d += buf;
  return d;
}

class Page3Fill : public AppTest {
 protected:
  // Two marked folders: big/ with 3,000 contents whose other copy lies in
  // elsewhere/ (6,000 rows, more than one slice of the fill), and small/
  // with two pairs of its own.
  void before_start_up() override {
    big = test_files::join(home.path(), "big/");
    small = test_files::join(home.path(), "small/");
    elsewhere = test_files::join(home.path(), "elsewhere/");
    test_files::make_dirs(data_folder(home.path()));
    store::Db db(database_file(home.path()));
    store::create_schema(db);
    for (int i = 0; i < kBigContents; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%04d.dat", i);
      insert_file_row(db, big + name, 1000 + i, digest(i), int64_t{2});
      insert_file_row(db, elsewhere + name, 1000 + i, digest(i), int64_t{2});
    }
    for (int i = 0; i < 2; ++i) {
      insert_file_row(db, small + "a" + std::to_string(i), 10 + i, digest(100000 + i), int64_t{2});
      insert_file_row(db, small + test_files::native("b/a") + std::to_string(i), 10 + i, digest(100000 + i),
                      int64_t{2});
    }
    for (const std::string& f : {big, small}) db.execute("insert into target_path (pathname) values (?)", {f});
    db.commit();
  }

  // Picks a folder of the home list as a click does: the selection event
  // runs its handler from the event loop.
  void pick(const std::string& folder) {
    for (const std::string& item : tk::tree_children(main_folder_view))
      if (tk::tree_values(main_folder_view, item).at(4) == folder) tk::tree_selection_set(main_folder_view, {item});
    pump();
  }

  // Runs `action` once, at the first event turn after a reload of the list
  // has set its count, that is in the middle of that reload's fill; records
  // how many rows were in the list then.
  void at_first_turn_of_fill(const std::function<void()>& action) {
    tk::create_command("test_on_file_count", [this, action](const tk::Words&) {
      if (armed) return;
      armed = true;
      tk::after(0, [this, action] {
        rows_at_turn = tk::tree_children(file_list_view).size();
        action();
      });
    });
    tk::call({"trace", "add", "variable", file_list_count_var, "write", "test_on_file_count"});
  }

  // Every row of the list: item id and both values.
  Names list_rows() {
    Names out;
    for (const std::string& item : tk::tree_children(file_list_view)) {
      const Names v = tk::tree_values(file_list_view, item);
      out.push_back(item + "|" + v.at(0) + "|" + v.at(1));
    }
    return out;
  }

  static constexpr int kBigContents = 3000;
  std::string big, small, elsewhere;
  bool armed = false;
  size_t rows_at_turn = 0;
};

TEST_F(Page3Fill, AFolderPickedDuringAFillEndsWithExactlyItsRows) {
  at_first_turn_of_fill([this] { pick(small); });
  pick(big);

  ASSERT_GT(rows_at_turn, 0u);
  ASSERT_LT(rows_at_turn, 2u * kBigContents);  // the fill of big/ was under way
  EXPECT_EQ(small, page3.main_folder);
  const Names shown = list_rows();
  ASSERT_EQ(4u, shown.size());
  EXPECT_EQ("4 项", tk::get_var(file_list_count_var));
  EXPECT_EQ(4u, page3.file_rows.size());
  // Exactly what a reload of small/ alone shows: rows, order, texts and ids.
  show_file_list();
  EXPECT_EQ(list_rows(), shown);
  // The selection buttons see small/'s rows only.
  tk::call({select_main_button, "invoke"});
  EXPECT_EQ(4u, tk::tree_selection(file_list_view).size());
}

TEST_F(Page3Fill, TheHomeListAskedForDuringAFillLeavesTheListEmpty) {
  at_first_turn_of_fill([] { tk::call({"treeview_clean_MasterPath_GoHome"}); });
  pick(big);

  ASSERT_GT(rows_at_turn, 0u);
  ASSERT_LT(rows_at_turn, 2u * kBigContents);
  EXPECT_EQ("主列表", page3.current_folder_shown);
  EXPECT_TRUE(tk::tree_children(file_list_view).empty());
  EXPECT_EQ("0 项", tk::get_var(file_list_count_var));
}

// A delete run started at a turn of the fill works on the rows shown and
// selected then, and its reload of the list replaces the unfinished fill.
// The files are not on disk, so the run fails for its one file.
TEST_F(Page3Fill, ADeleteRunDuringAFillActsOnTheShownSelectionAndReloadsTheList) {
  std::string chosen;
  answer_yes = true;
  at_first_turn_of_fill([&] {
    chosen = tk::tree_children(file_list_view).front();
    tk::tree_selection_set(file_list_view, {chosen});
    tk::call({delete_button, "invoke"});
  });
  pick(big);

  ASSERT_GT(rows_at_turn, 0u);
  ASSERT_LT(rows_at_turn, 2u * kBigContents);
  ASSERT_EQ(1u, questions.size());
  EXPECT_EQ("共删除1个文件，请确认。", questions[0].second);
  ASSERT_EQ(1u, infos.size());
  EXPECT_EQ("成功：0；失败：1。", infos[0].second);
  // The whole list once, from the run's reload.
  const Names shown = list_rows();
  EXPECT_EQ(2u * kBigContents, shown.size());
  show_file_list();
  EXPECT_EQ(list_rows(), shown);
}

TEST_F(Page3Fill, ASelectionPressedDuringAFillActsOnTheWholeList) {
  at_first_turn_of_fill([] { tk::call({select_not_main_button, "invoke"}); });
  pick(big);

  ASSERT_GT(rows_at_turn, 0u);
  ASSERT_LT(rows_at_turn, 2u * kBigContents);
  ASSERT_EQ(2u * kBigContents, tk::tree_children(file_list_view).size());
  const Names selected = tk::tree_selection(file_list_view);
  ASSERT_EQ(static_cast<size_t>(kBigContents), selected.size());
  for (const std::string& item : selected)
    EXPECT_EQ(0u, tk::tree_values(file_list_view, item).at(1).rfind(elsewhere, 0)) << item;
}

}  // namespace
