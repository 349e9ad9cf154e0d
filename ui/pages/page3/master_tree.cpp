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
#include "ui/widget_state.h"

namespace ui {

void clear_main_folders() { tk::tree_clear(main_folder_view); }

void show_main_folders(const std::string& folder) {
  // A newer reload started inside one of this one's redraws takes the tree
  // over; this one then stops at that redraw.
  const uint64_t request = ++page3.master_request;
  const cleanup::Overtaken overtaken = [request] { return page3.master_request != request; };
  store::Db& db = store::conn();
  const bool home = folder == home_main_key;

  clear_main_folders();
  // The child-folder query and the statistics of a large folder are single
  // statements over its whole subtree: the window keeps drawing through them.
  const store::StatementRedraw redraw(db, [] { window_reporter().redraw(); });
  std::vector<cleanup::MasterFolder> folders;
  if (home) {
    folders = cleanup::master_home_folders(db);
    tk::text_replace(cleanup_folder_text, home_text);
    page3.current_folder_shown = home_text;
    set_state(home_list_button, WidgetState::disabled);
    set_state(main_folder_open_button, WidgetState::disabled);
    set_state(main_folder_up_button, WidgetState::disabled);
  } else {
    set_state(main_folder_open_button, WidgetState::disabled);
    set_state(main_folder_up_button, WidgetState::normal);
    folders = cleanup::master_child_folders(db, folder, store::state.filesize_min);
    tk::text_replace(cleanup_folder_text, folder);
    page3.current_folder_shown = folder;
    set_state(home_list_button, WidgetState::normal);
  }

  const std::string start_text = cleanup::master_start_text(folder, folders.size());
  tk::set_var(main_folder_count_var, store::with_thousands_separators(static_cast<int64_t>(folders.size())) + " 项");
  auto records =
      cleanup::master_statistics(db, window_reporter(), start_text, folders, store::state.filesize_min, overtaken);
  if (!records) return;
  cleanup::master_sort(*records);
  for (const cleanup::MasterRecord& r : *records)
    tk::tree_insert(main_folder_view, {store::size_with_unit(store::Value(r.filesize_sum)),
                                       store::size_with_unit(store::Value(r.dup_size)),
                                       store::with_thousands_separators(store::Value(r.dup_count)),
                                       store::with_thousands_separators(store::Value(r.subdir_count)), r.name});
  db.commit();
  window_reporter().status(cleanup::master_end_text(start_text, folders.size()));
  if (overtaken()) return;

  if (home) {
    tk::set_var(related_count_var, "0 项");
    tk::set_var(file_list_count_var, "0 项");
    clear_file_list();
    clear_related_folders();
  } else {
    show_file_list();
    show_related_folders();
  }
}

void show_home_list() {
  page3.related_list_main_folder.clear();
  page3.related_folder.clear();
  page3.main_folder = home_main_key;
  show_main_folders(home_main_key);
}

// The folder of a row of the tree, from its fifth value.
static std::string row_folder(const std::string& fifth) {
  if (page3.current_folder_shown == home_text) return fifth;
  return page3.current_folder_shown + fifth + platform::kPathSeparator;
}

// The fifth value of the selected row, when one is selected.
static bool selected_fifth(std::string& out) {
  std::vector<std::string> sel = tk::tree_selection(main_folder_view);
  if (sel.empty()) return false;
  std::vector<std::string> values = tk::tree_values(main_folder_view, sel.front());
  if (values.size() < 5) return false;
  out = values[4];
  return true;
}

void on_main_folder_enter() {
  std::string fifth;
  if (!selected_fifth(fifth)) return;
  page3.main_folder = row_folder(fifth);
  set_state(main_folder_open_button, WidgetState::disabled);
  set_state(related_open_button, WidgetState::disabled);
  set_state(related_to_main_button, WidgetState::disabled);
  set_state(home_list_button, WidgetState::normal);
  set_state(main_folder_up_button, WidgetState::normal);
  show_main_folders(page3.main_folder);
}

void on_main_folder_select() {
  // The open button follows the selection: emptying the tree on a reload
  // raises this event too, with no row left to open.
  std::string fifth;
  const bool selected = selected_fifth(fifth);
  set_state(main_folder_open_button, enabled_if(selected));
  page3.related_folder.clear();
  if (selected) page3.main_folder = row_folder(fifth);
  if (page3.main_folder == page3.related_list_main_folder) {
    std::vector<std::string> rel = tk::tree_selection(related_view);
    if (!rel.empty()) {
      tk::tree_selection_remove(related_view, rel.front());
      show_file_list();
    }
    return;
  }
  show_file_list();
  show_related_folders();
}

void on_main_folder_up_pressed() {
  if (page3.current_folder_shown == home_text || page3.current_folder_shown.empty()) return;
  page3.related_list_main_folder.clear();
  const std::string goto_path = cleanup::master_up_target(store::conn(), page3.current_folder_shown);
  page3.main_folder = goto_path;
  page3.related_folder.clear();
  show_main_folders(goto_path);
}

void on_main_folder_up_key() { on_main_folder_up_pressed(); }

}  // namespace ui
