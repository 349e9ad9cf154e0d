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
#include "ui/widget_state.h"

namespace ui {

void clear_related_folders() {
  // Emptying the list is a newer request for it: a computation still
  // running inside a redraw stops there instead of filling it afterwards.
  ++page3.related_request;
  tk::tree_clear(related_view);
}

static void fill_related_folders(const std::vector<cleanup::RelatedFolder>& content_list) {
  tk::set_var(related_count_var, store::with_thousands_separators(static_cast<int64_t>(content_list.size())) + " 项");
  for (const cleanup::RelatedFolder& e : content_list)
    tk::tree_insert(related_view,
                    {store::size_with_unit(e.own_size), store::size_with_unit(store::Value(e.shared_size)),
                     e.shared_rate, store::with_thousands_separators(store::Value(e.shared_count)), e.key});
}

void show_related_folders() {
  if (page3.main_folder == page3.related_list_main_folder) return;
  clear_related_folders();
  const uint64_t request = page3.related_request;
  page3.related_list_main_folder = page3.main_folder;
  set_state(related_open_button, WidgetState::disabled);
  set_state(related_to_main_button, WidgetState::disabled);
  auto related_list =
      cleanup::related_folders(store::conn(), window_reporter(), page3.main_folder, store::state.filesize_min,
                               [request] { return page3.related_request != request; });
  if (!related_list) return;
  fill_related_folders(*related_list);
}

void on_related_select() {
  std::vector<std::string> sel = tk::tree_selection(related_view);
  if (!sel.empty()) {
    std::vector<std::string> values = tk::tree_values(related_view, sel.front());
    if (values.size() >= 5) page3.related_folder = values[4];
  }
  // Both buttons need a chosen row; the event also comes when the list is
  // emptied or its row deselected.
  const WidgetState state = enabled_if(!sel.empty());
  set_state(related_open_button, state);
  set_state(related_to_main_button, state);
  show_file_list();
}

void on_related_to_main_pressed() {
  if (page3.related_folder.empty()) {
    set_state(related_to_main_button, WidgetState::disabled);
    return;
  }
  page3.main_folder = page3.related_folder;
  page3.related_folder.clear();
  show_main_folders(page3.main_folder);
}

}  // namespace ui
