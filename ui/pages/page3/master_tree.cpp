// Main-folder tree of page 3: home list, folder view, navigation.
#include <string>

#include "cleanup/master_listing.h"
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/format.h"
#include "store/reporter.h"
#include "ui/status_log.h"
#include "store/store.h"
#include "ui/tk/tk.h"

void treeview_Clean_Master_DO_Clean() { tk::tree_clear(treeview_Clean_MasterPath); }

void treeview_clean_MasterPath_reload(const std::string& loadpath) {
  // A newer reload started inside one of this one's redraws takes the tree
  // over; this one then stops at that redraw.
  const uint64_t request = ++page3.master_request;
  const cleanup::Overtaken overtaken = [request] { return page3.master_request != request; };
  store::Db& db = store::conn();
  const bool home = loadpath == Page3_Home_Main;

  treeview_Clean_Master_DO_Clean();
  // The child-folder query and the statistics of a large folder are single
  // statements over its whole subtree: the window keeps drawing through them.
  const store::StatementRedraw redraw(db, [] { window_reporter().redraw(); });
  std::vector<cleanup::MasterFolder> folders;
  if (home) {
    folders = cleanup::master_home_folders(db);
    tk::text_replace(text_Clean_CurrentPath, Page3_Home_Text);
    page3.Clean_CurrentPath_value = Page3_Home_Text;
    tk::set_state(button_Clean_Master_Home, "disabled");
    tk::set_state(button_Clean_Master_OpenDir, "disabled");
    tk::set_state(button_Clean_PathUp, "disabled");
  } else {
    tk::set_state(button_Clean_Master_OpenDir, "disabled");
    tk::set_state(button_Clean_PathUp, "normal");
    folders = cleanup::master_child_folders(db, loadpath, store::state.filesize_min);
    tk::text_replace(text_Clean_CurrentPath, loadpath);
    page3.Clean_CurrentPath_value = loadpath;
    tk::set_state(button_Clean_Master_Home, "normal");
  }

  const std::string S = cleanup::master_start_text(loadpath, folders.size());
  tk::set_var(label_Clean_Master_Path_Count, store::with_thousands_separators(static_cast<int64_t>(folders.size())) + " 项");
  auto MasterDirlist = cleanup::master_statistics(db, window_reporter(), S, folders, store::state.filesize_min, overtaken);
  if (!MasterDirlist) return;
  cleanup::master_sort(*MasterDirlist);
  for (const cleanup::MasterRecord& r : *MasterDirlist)
    tk::tree_insert(treeview_Clean_MasterPath,
                    {store::size_with_unit(store::Value(r.filesize_sum)), store::size_with_unit(store::Value(r.dup_size)), store::with_thousands_separators(store::Value(r.dup_count)),
                     store::with_thousands_separators(store::Value(r.subdir_count)), r.name});
  db.commit();
  window_reporter().status(cleanup::master_end_text(S, folders.size()));
  if (overtaken()) return;

  if (home) {
    tk::set_var(label_Clean_RelativePath_Count_Value, "0 项");
    tk::set_var(label_Clean_File_CountVar, "0 项");
    treeview_Clean_File_DO_Clean();
    treeview_Clean_Relative_DO_Clean();
  } else {
    treeview_Clean_File_filter();
    treeview_Clean_RelativePath_Filter();
  }
}

void treeview_clean_MasterPath_GoHome() {
  page3.treeview_Master_Selected_Path_Pre.clear();
  page3.treeview_Relative_Selected_Path.clear();
  page3.treeview_Master_Selected_Path = Page3_Home_Main;
  treeview_clean_MasterPath_reload(Page3_Home_Main);
}

// The folder of a row of the tree, from its fifth value.
static std::string row_folder(const std::string& fifth) {
  if (page3.Clean_CurrentPath_value == Page3_Home_Text) return fifth;
  return page3.Clean_CurrentPath_value + fifth + platform::kPathSeparator;
}

// The fifth value of the selected row, when one is selected.
static bool selected_fifth(std::string& out) {
  std::vector<std::string> sel = tk::tree_selection(treeview_Clean_MasterPath);
  if (sel.empty()) return false;
  std::vector<std::string> values = tk::tree_values(treeview_Clean_MasterPath, sel.front());
  if (values.size() < 5) return false;
  out = values[4];
  return true;
}

void treeview_Master_Double1() {
  std::string fifth;
  if (!selected_fifth(fifth)) return;
  page3.treeview_Master_Selected_Path = row_folder(fifth);
  tk::set_state(button_Clean_Master_OpenDir, "disabled");
  tk::set_state(button_Clean_Relative_OpenDir, "disabled");
  tk::set_state(button_Clean_Relative_be_Master, "disabled");
  tk::set_state(button_Clean_Master_Home, "normal");
  tk::set_state(button_Clean_PathUp, "normal");
  treeview_clean_MasterPath_reload(page3.treeview_Master_Selected_Path);
}

void treeview_Clean_Master_Selected() {
  // The open button follows the selection: emptying the tree on a reload
  // raises this event too, with no row left to open.
  std::string fifth;
  const bool selected = selected_fifth(fifth);
  tk::set_state(button_Clean_Master_OpenDir, selected ? "normal" : "disabled");
  page3.treeview_Relative_Selected_Path.clear();
  if (selected) page3.treeview_Master_Selected_Path = row_folder(fifth);
  if (page3.treeview_Master_Selected_Path == page3.treeview_Master_Selected_Path_Pre) {
    std::vector<std::string> rel = tk::tree_selection(treeview_Clean_RelativePath);
    if (!rel.empty()) {
      tk::tree_selection_remove(treeview_Clean_RelativePath, rel.front());
      treeview_Clean_File_filter();
    }
    return;
  }
  treeview_Clean_File_filter();
  treeview_Clean_RelativePath_Filter();
}

void button_Clean_PathUp_command() {
  if (page3.Clean_CurrentPath_value == Page3_Home_Text || page3.Clean_CurrentPath_value.empty()) return;
  page3.treeview_Master_Selected_Path_Pre.clear();
  const std::string goto_path = cleanup::master_up_target(store::conn(), page3.Clean_CurrentPath_value);
  page3.treeview_Master_Selected_Path = goto_path;
  page3.treeview_Relative_Selected_Path.clear();
  treeview_clean_MasterPath_reload(goto_path);
}

void button_Clean_PathUp_command_bind() { button_Clean_PathUp_command(); }
