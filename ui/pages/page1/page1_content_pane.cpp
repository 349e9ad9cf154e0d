// Page 1's right pane: filling the content list, its selection and double
// click, and the mark button.
#include <system_error>

#include "platform/platform.h"
#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/deferred_log.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/pages/refresh.h"
#include "store/db.h"
#include "store/format.h"
#include "store/store.h"
#include "store/reporter.h"
#include "ui/status_log.h"
#include "ui/tk/tk.h"
#include "ui/widget_state.h"

namespace ui {

void clear_content_list() {
  tk::tree_clear(content_view);
  page1.content_names.clear();
}

// The mark button acts on an entry of the folder shown: with another folder
// asked for, nothing shown before can be marked from here.
static void forget_content_selection() {
  page1.selected_content_path.clear();
  set_state(mark_button, WidgetState::disabled);
}

bool reload_content_list(const std::string& pathname) {
  // Emptied first: a folder that cannot be listed shows no entries, rather
  // than those of the folder shown before as if they were its own. The rows
  // are all read before any is shown.
  clear_content_list();
  DeferredLog skipped;
  std::vector<scan::ContentRow> rows;
  try {
    // Statistics computed for many marked folders keep the window drawing;
    // no handler runs meanwhile.
    const store::StatementRedraw redraw(store::conn(), [] { window_reporter().redraw(); });
    rows = scan::folder_content(store::conn(), skipped, pathname, store::state.filesize_min);
  } catch (const std::system_error& err) {
    // The count keeps its text. No folder counts as shown, so the one shown
    // before is listed afresh when it is asked for again.
    page1.current_content_path.clear();
    forget_content_selection();
    window_reporter().log("扫描目录", "失败",
                          store::log_subject(platform::escape_invalid_utf8(pathname), store::failure_reason(err)));
    return false;
  }
  for (auto& row : rows) {
    std::string id = tk::tree_insert(content_view, row.values);
    page1.content_names.emplace(std::move(id), std::move(row.name));
  }
  tk::set_var(content_count_var,
              store::with_thousands_separators(store::Value(static_cast<int64_t>(rows.size()))) + " 项");
  skipped.replay(window_reporter());
  return true;
}

bool show_content_list(const std::string& pathname) {
  if (pathname == page1.current_content_path) return true;
  if (!reload_content_list(pathname)) return false;
  page1.current_content_path = pathname;
  forget_content_selection();
  return true;
}

// A folder that can be marked: it exists. Its path comes from the exact
// names kept beside the rows, so a name that is not UTF-8 is marked as it
// is on disk.
static bool markable(const std::string& path) { return !path.empty() && platform::is_dir(path); }

void on_content_select() {
  auto sel = tk::tree_selection(content_view);
  if (sel.empty()) return;
  for (auto& item : sel) {
    std::string name;
    auto it = page1.content_names.find(item);
    if (it != page1.content_names.end()) {
      name = it->second;
    } else {
      auto values = tk::tree_values(content_view, item);
      if (values.empty()) continue;
      name = values[0];
    }
    page1.selected_content_path = platform::real_path(platform::join(page1.current_content_path, name));
  }
  set_state(mark_button, enabled_if(markable(page1.selected_content_path)));
}

void on_content_double_click() {
  if (page1.selected_content_path.empty()) return;
  set_state(mark_button, WidgetState::disabled);
  const std::string entry = page1.selected_content_path;
  if (!show_folder_tree(entry)) return;
  show_content_list(entry);
}

void on_mark_pressed() {
  if (!markable(page1.selected_content_path)) return;
  scan::mark_folder(store::conn(), page1.selected_content_path);
  refresh_after_recount();
  if (!page1.current_content_path.empty()) reload_content_list(page1.current_content_path);
}

}  // namespace ui
