// The five selection modes over the kept rows of the file list.
#include "cleanup/selection_rule.h"

#include <gtest/gtest.h>

namespace {

// Rows 1 to 6 in display order: flags A, B, C, A, B, C.
std::vector<cleanup::FileListRow> rows() {
  std::vector<cleanup::FileListRow> r;
  const char* flags[] = {"A", "B", "C", "A", "B", "C"};
  for (int i = 0; i < 6; ++i) r.push_back({"", "/f" + std::to_string(i), i + 1, flags[i]});
  return r;
}

using Sel = std::set<std::string>;

TEST(SelectionRule, EachModeFromAHandMadeSelection) {
  const Sel by_hand = {"1", "2", "99"};  // 99 is no kept row: it keeps its state
  struct Case {
    std::string mode;
    Sel after;
  };
  for (const Case& c : {Case{"None", {"99"}}, Case{"Master", {"1", "4", "99"}},
                        Case{"NotMaster", {"2", "3", "5", "6", "99"}}, Case{"Relative", {"3", "6", "99"}},
                        Case{"Toggle", {"3", "4", "5", "6", "99"}}, Case{"Other", by_hand}}) {
    EXPECT_EQ(cleanup::file_selection_after(rows(), by_hand, c.mode), c.after) << c.mode;
  }
}

TEST(SelectionRule, ToggleTwiceRestoresAndMasterThenToggleIsNotMaster) {
  const Sel start = {"2", "5"};
  EXPECT_EQ(cleanup::file_selection_after(rows(), cleanup::file_selection_after(rows(), start, "Toggle"), "Toggle"), start);
  EXPECT_EQ(cleanup::file_selection_after(rows(), {}, "Toggle").size(), 6u);
  EXPECT_EQ(cleanup::file_selection_after(rows(), cleanup::file_selection_after(rows(), start, "Master"), "Toggle"),
            cleanup::file_selection_after(rows(), start, "NotMaster"));
}

TEST(SelectionRule, WithoutRelatedFolderRelativeSelectsNothing) {
  std::vector<cleanup::FileListRow> r = rows();
  for (auto& x : r)
    if (x.sort_file_is_Master == "C") x.sort_file_is_Master = "B";
  EXPECT_TRUE(cleanup::file_selection_after(r, {"1", "2", "3"}, "Relative").empty());
  EXPECT_EQ(cleanup::file_selection_after(r, {}, "NotMaster"), (Sel{"2", "3", "5", "6"}));
  EXPECT_TRUE(cleanup::file_selection_after({}, {}, "Toggle").empty());
}

}  // namespace
