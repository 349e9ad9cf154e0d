// Duplicate file list of page 3: reload, fill, emptying.
#include "cleanup/file_list_query.h"
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "store/format.h"
#include "store/store.h"
#include "ui/tk/tk.h"

namespace ui {

void clear_file_list() { tk::tree_clear(file_list_view); }

static void fill_file_list(std::vector<cleanup::FileListRow> rows) {
  page3.file_rows = std::move(rows);
  for (const cleanup::FileListRow& r : page3.file_rows)
    tk::tree_insert(file_list_view, {r.display, r.path}, std::to_string(r.row_id));
}

void show_file_list() {
  if (page3.main_folder.empty()) return;
  clear_file_list();
  const std::string& main_folder = page3.main_folder;
  const std::string& related = page3.related_folder;
  page3.file_records = cleanup::file_list_query(store::conn(), main_folder, related, store::state.filesize_min);
  tk::set_var(file_list_count_var,
              store::with_thousands_separators(static_cast<int64_t>(page3.file_records.size())) + " 项");
  fill_file_list(cleanup::file_list_rows(page3.file_records, main_folder, related));
}

}  // namespace ui
