// The five selection modes over the kept rows of the file list.
#include "cleanup/selection_rule.h"

#include <gtest/gtest.h>

namespace {

using cleanup::FilePlace;
using enum cleanup::SelectionRule;

// Rows 1 to 6 in display order: main, elsewhere, related, main, elsewhere, related.
std::vector<cleanup::FileListRow> rows() {
  // The selection names rows by their number as text, so "1" stands for the row with path /f0, not
  // /f1.
  std::vector<cleanup::FileListRow> r;
  const FilePlace places[] = {FilePlace::main_folder, FilePlace::elsewhere, FilePlace::related_folder,
                              FilePlace::main_folder, FilePlace::elsewhere, FilePlace::related_folder};
  for (int i = 0; i < 6; ++i) r.push_back({"", "/f" + std::to_string(i), i + 1, places[i]});
  return r;
}

using Sel = std::set<std::string>;

TEST(SelectionRule, EachModeFromAHandMadeSelection) {
  const Sel by_hand = {"1", "2", "99"};  // 99 is no kept row: it keeps its state
  struct Case {
    cleanup::SelectionRule rule;
    Sel after;
  };
  // Apart from toggle, a mode replaces the choice among the kept rows and does not add to it:
  // main_folder drops "2" and brings in "4". Toggle turns 1 and 2 off and 3 to 6 on.
  for (const Case& c :
       {Case{none, {"99"}}, Case{main_folder, {"1", "4", "99"}}, Case{not_main_folder, {"2", "3", "5", "6", "99"}},
        Case{related_folder, {"3", "6", "99"}}, Case{toggle, {"3", "4", "5", "6", "99"}}}) {
    EXPECT_EQ(cleanup::file_selection_after(rows(), by_hand, c.rule), c.after) << static_cast<int>(c.rule);
  }
}

TEST(SelectionRule, ToggleTwiceRestoresAndMasterThenToggleIsNotMaster) {
  const Sel start = {"2", "5"};
  EXPECT_EQ(cleanup::file_selection_after(rows(), cleanup::file_selection_after(rows(), start, toggle), toggle), start);
  EXPECT_EQ(cleanup::file_selection_after(rows(), {}, toggle).size(), 6u);
  // Main rows 1 and 4 are selected first, whatever the start was; toggling then leaves 2, 3, 5 and
  // 6, the rows outside the main folder.
  EXPECT_EQ(cleanup::file_selection_after(rows(), cleanup::file_selection_after(rows(), start, main_folder), toggle),
            cleanup::file_selection_after(rows(), start, not_main_folder));
}

TEST(SelectionRule, WithoutRelatedFolderRelativeSelectsNothing) {
  std::vector<cleanup::FileListRow> r = rows();
  // Rows 3 and 6 become plain outside rows. The related mode then matches none and also clears the
  // earlier choice of 1, 2 and 3, while not_main_folder still takes both.
  for (auto& x : r)
    if (x.place == FilePlace::related_folder) x.place = FilePlace::elsewhere;
  EXPECT_TRUE(cleanup::file_selection_after(r, {"1", "2", "3"}, related_folder).empty());
  EXPECT_EQ(cleanup::file_selection_after(r, {}, not_main_folder), (Sel{"2", "3", "5", "6"}));
  EXPECT_TRUE(cleanup::file_selection_after({}, {}, toggle).empty());
}

}  // namespace
