// Related-folder list of page 3: computing, filling, choosing, switching.
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "cleanup/related_compute.h"
#include "store/format.h"
#include "store/reporter.h"
#include "ui/status_log.h"
#include "store/store.h"
#include "ui/tk/tk.h"

void treeview_Clean_Relative_DO_Clean() {
  // Emptying the list is a newer request for it: a computation still
  // running inside a redraw stops there instead of filling it afterwards.
  ++page3.relative_request;
  tk::tree_clear(treeview_Clean_RelativePath);
}

static void treeview_Clean_RelativePath_Fill(const std::vector<cleanup::RelatedFolder>& content_list) {
  tk::set_var(label_Clean_RelativePath_Count_Value, store::with_thousands_separators(static_cast<int64_t>(content_list.size())) + " 项");
  for (const cleanup::RelatedFolder& e : content_list)
    tk::tree_insert(treeview_Clean_RelativePath,
                    {store::size_with_unit(e.path_size), store::size_with_unit(store::Value(e.path_dup_size)), e.relative_path_dup_rate,
                     store::with_thousands_separators(store::Value(e.path_count)), e.path_name});
}

void treeview_Clean_RelativePath_Filter() {
  if (page3.treeview_Master_Selected_Path == page3.treeview_Master_Selected_Path_Pre) return;
  treeview_Clean_Relative_DO_Clean();
  const uint64_t request = page3.relative_request;
  page3.treeview_Master_Selected_Path_Pre = page3.treeview_Master_Selected_Path;
  tk::set_state(button_Clean_Relative_OpenDir, "disabled");
  tk::set_state(button_Clean_Relative_be_Master, "disabled");
  auto relative_path_list =
      cleanup::related_folders(store::conn(), window_reporter(), page3.treeview_Master_Selected_Path, store::state.filesize_min,
                       [request] { return page3.relative_request != request; });
  if (!relative_path_list) return;
  treeview_Clean_RelativePath_Fill(*relative_path_list);
}

void treeview_Relative_Selected() {
  std::vector<std::string> sel = tk::tree_selection(treeview_Clean_RelativePath);
  if (!sel.empty()) {
    std::vector<std::string> values = tk::tree_values(treeview_Clean_RelativePath, sel.front());
    if (values.size() >= 5) page3.treeview_Relative_Selected_Path = values[4];
  }
  // Both buttons need a chosen row; the event also comes when the list is
  // emptied or its row deselected.
  const std::string state = sel.empty() ? "disabled" : "normal";
  tk::set_state(button_Clean_Relative_OpenDir, state);
  tk::set_state(button_Clean_Relative_be_Master, state);
  treeview_Clean_File_filter();
}

void button_Clean_Relative_be_Master_click() {
  if (page3.treeview_Relative_Selected_Path.empty()) {
    tk::set_state(button_Clean_Relative_be_Master, "disabled");
    return;
  }
  page3.treeview_Master_Selected_Path = page3.treeview_Relative_Selected_Path;
  page3.treeview_Relative_Selected_Path.clear();
  treeview_clean_MasterPath_reload(page3.treeview_Master_Selected_Path);
}
