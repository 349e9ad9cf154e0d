// Selection helpers of the duplicate file list: the five buttons.
#include "cleanup/selection_rule.h"

#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/tk/tk.h"

namespace ui {

void apply_selection_rule(cleanup::SelectionRule rule) {
  // During a reload the list is not whole yet: the press waits for the end
  // of the fill and then acts on every row, as on a finished list.
  if (page3.file_list_filling) {
    page3.deferred_selection.push_back(rule);
    return;
  }
  // Only kept rows that are still in the widget take part: after the home
  // list emptied the widget, the kept rows of the last fill are gone from it
  // and a press changes nothing.
  std::set<std::string> live;
  for (auto& id : tk::tree_children(file_list_view)) live.insert(id);
  std::vector<cleanup::FileListRow> rows;
  for (const cleanup::FileListRow& r : page3.file_rows)
    if (live.count(std::to_string(r.row_id))) rows.push_back(r);
  if (rows.empty()) return;

  std::vector<std::string> before_list = tk::tree_selection(file_list_view);
  std::set<std::string> before(before_list.begin(), before_list.end());
  std::set<std::string> after = cleanup::file_selection_after(rows, before, rule);
  if (after == before) return;
  // One selection call in display order instead of one per row: the list
  // has no selection binding, so only the end result can be seen.
  std::vector<std::string> items;
  for (const cleanup::FileListRow& r : rows)
    if (after.count(std::to_string(r.row_id))) items.push_back(std::to_string(r.row_id));
  tk::tree_selection_set(file_list_view, items);
}

void on_select_none_pressed() { apply_selection_rule(cleanup::SelectionRule::none); }
void on_select_toggle_pressed() { apply_selection_rule(cleanup::SelectionRule::toggle); }
void on_select_main_pressed() { apply_selection_rule(cleanup::SelectionRule::main_folder); }
void on_select_not_main_pressed() { apply_selection_rule(cleanup::SelectionRule::not_main_folder); }
void on_select_related_pressed() { apply_selection_rule(cleanup::SelectionRule::related_folder); }

}  // namespace ui
