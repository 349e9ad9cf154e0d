// Selection helpers of the duplicate file list: the five buttons.
#include "cleanup/selection_rule.h"

#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/tk/tk.h"

void tv_Clean_File_Selector(cleanup::SelectionRule rule) {
  // Only kept rows that are still in the widget take part: after the home
  // list emptied the widget, the kept rows of the last fill are gone from it
  // and a press changes nothing.
  std::set<std::string> live;
  for (auto& id : tk::tree_children(treeview_Clean_File)) live.insert(id);
  std::vector<cleanup::FileListRow> rows;
  for (const cleanup::FileListRow& r : page3.treeview_Clean_File_List_for_Selection)
    if (live.count(std::to_string(r.row_id))) rows.push_back(r);
  if (rows.empty()) return;

  std::vector<std::string> before_list = tk::tree_selection(treeview_Clean_File);
  std::set<std::string> before(before_list.begin(), before_list.end());
  std::set<std::string> after = cleanup::file_selection_after(rows, before, rule);
  if (after == before) return;
  // One selection call in display order instead of one per row: the list
  // has no selection binding, so only the end result can be seen.
  std::vector<std::string> items;
  for (const cleanup::FileListRow& r : rows)
    if (after.count(std::to_string(r.row_id))) items.push_back(std::to_string(r.row_id));
  tk::tree_selection_set(treeview_Clean_File, items);
}

void tv_Clean_File_Select_None() { tv_Clean_File_Selector(cleanup::SelectionRule::none); }
void tv_Clean_File_Select_Toggle() { tv_Clean_File_Selector(cleanup::SelectionRule::toggle); }
void tv_Clean_File_Select_Master() { tv_Clean_File_Selector(cleanup::SelectionRule::main_folder); }
void tv_Clean_File_Select_NotMaster() { tv_Clean_File_Selector(cleanup::SelectionRule::not_main_folder); }
void tv_Clean_File_Select_Relative() { tv_Clean_File_Selector(cleanup::SelectionRule::related_folder); }
