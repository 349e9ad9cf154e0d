// Duplicate file list of page 3: reload, fill, emptying.
#include "cleanup/file_list_query.h"
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "store/format.h"
#include "store/store.h"
#include "ui/tk/tk.h"

void treeview_Clean_File_DO_Clean() { tk::tree_clear(treeview_Clean_File); }

static void treeview_Clean_File_Fill(std::vector<cleanup::FileListRow> ContentList) {
  page3.treeview_Clean_File_List_for_Selection = std::move(ContentList);
  for (const cleanup::FileListRow& r : page3.treeview_Clean_File_List_for_Selection)
    tk::tree_insert(treeview_Clean_File, {r.display, r.path}, std::to_string(r.row_id));
}

void treeview_Clean_File_filter() {
  if (page3.treeview_Master_Selected_Path.empty()) return;
  treeview_Clean_File_DO_Clean();
  const std::string& main_folder = page3.treeview_Master_Selected_Path;
  const std::string& related = page3.treeview_Relative_Selected_Path;
  page3.treeview_Clean_File_list = cleanup::file_list_query(store::conn(), main_folder, related, store::state.filesize_min);
  tk::set_var(label_Clean_File_CountVar,
              store::with_thousands_separators(static_cast<int64_t>(page3.treeview_Clean_File_list.size())) + " 项");
  treeview_Clean_File_Fill(cleanup::file_list_rows(page3.treeview_Clean_File_list, main_folder, related));
}
