// Page 2 handlers: the marked-folder list, the selection, the scan command,
// the un-marking and the statistics-cache purge.
#include "ui/pages/page2/page2.h"

#include <optional>

#include "scan/marked_list.h"
#include "scan/scan_run.h"
#include "store/db.h"
#include "store/error_text.h"
#include "store/path_stat.h"
#include "store/reporter.h"
#include "store/store.h"
#include "store/writer_guard.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/refresh.h"
#include "ui/status_log.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"
#include "ui/widget_state.h"
#include "ui/writer_busy_box.h"

namespace ui {

void clear_marked_list() { tk::tree_clear(marked_view); }

void reload_marked_list() {
  clear_marked_list();
  // Each marked folder's statistics, when not cached, read its whole
  // subtree: the window keeps drawing meanwhile.
  std::vector<scan::MarkedFolder> list;
  {
    const store::StatementRedraw redraw(store::conn(), [] { window_reporter().redraw(); });
    list = scan::marked_folders(store::conn(), store::state.filesize_min);
  }
  const std::string& remembered = page2.selected_path;
  std::vector<std::string> reselect;
  for (const scan::MarkedFolder& e : list) {
    std::string item = tk::tree_insert(marked_view, scan::marked_row_values(e));
    if (!remembered.empty() && e.pathname == remembered) reselect.push_back(item);
  }
  tk::set_var(marked_count_var, std::to_string(list.size()) + " 项");
  // Queues <<TreeviewSelect>>, so on_marked_select runs as after a click.
  if (!reselect.empty()) tk::tree_selection_set(marked_view, reselect);
}

void on_marked_select() {
  const std::vector<std::string> selected = tk::tree_selection(marked_view);
  if (selected.empty()) return;
  for (const std::string& item : selected) {
    const std::vector<std::string> values = tk::tree_values(marked_view, item);
    if (values.size() >= 8) page2.selected_path = values[7];
  }
  // A scan or un-marking re-enables (or leaves disabled) the buttons itself.
  if (!page2.scan_running && !page2.unmark_running) {
    set_state(unmark_button, WidgetState::normal);
    set_state(scan_button, WidgetState::normal);
  }
}

// The scan button: the scan itself is run_scan (its stages are drawn in
// scan/scan_run.h); this handler guards it, keeps the buttons disabled while
// it runs, and refreshes pages 2 and 3 afterwards.
void on_scan_pressed() {
  if (page2.scan_running) {
    tk::showwarning("无法启动扫描", "同一时间只能扫描一个目录。\n请在当前扫描结束后，再开始下一个扫描。");
    return;
  }
  if (page2.selected_path.empty()) {
    tk::showwarning("无法启动扫描", "请先选择一个目录。");
    return;
  }
  std::optional<store::WriterGuard> guard;
  guard.emplace("扫描");
  if (!guard->acquired()) {
    tk::showwarning("无法启动扫描", "其他操作正在进行，请在其完成后再开始扫描。");
    return;
  }

  // A failed scan must not leave page 2 unusable: the buttons come back on
  // every way out.
  DisabledWidgets buttons({min_size_button, scan_button, unmark_button});
  tk::set_var(scan_button_var, "正在扫描...");
  const std::string current_scan = page2.selected_path;
  page2.scan_running = true;

  store::Db& db = store::conn();
  // The log the scan wrote is checkpointed once pages 2 and 3 are rebuilt:
  // the checkpoint's sync would otherwise hold their first writes to the
  // statistics cache, with the window not drawing.
  const store::CheckpointPause lists_first(db);
  store::Reporter& reporter = window_reporter();
  std::string status_msg;
  try {
    // Page 3 goes back to its home list before the recount, so that it shows
    // no folder whose counts are about to change.
    status_msg = scan::run_scan(db, reporter, current_scan, store::state.filesize_min, [] { show_cleanup_home(); });
    reload_marked_list();
  } catch (const std::exception& e) {
    // Back to idle, and the error goes on to the handler boundary, which
    // reports it with the folder.
    page2.scan_running = false;
    try {
      tk::set_var(scan_button_var, scan_button_text);
    } catch (const std::exception&) {
    }
    throw tk::Failure(current_scan, store::failure_reason(e));
  }
  page2.scan_running = false;
  guard.reset();
  reporter.status(status_msg + " 已完成。");
  tk::set_var(scan_button_var, scan_button_text);
  buttons.enable_now();
  show_cleanup_home();
}

void on_unmark_pressed() {
  store::WriterGuard guard("取消分析");
  if (refused_while_busy(guard, busy_reason("取消所选分析"))) return;
  // Keeps a selection made during the recount from enabling the buttons.
  struct Running {
    Running() { page2.unmark_running = true; }
    ~Running() { page2.unmark_running = false; }
  } running;

  // A failed un-marking leaves the page usable: the folder is still
  // selected, so it can be scanned or un-marked again. A successful one
  // forgets the folder and leaves both buttons disabled.
  DisabledWidgets buttons({scan_button, unmark_button});
  store::Db& db = store::conn();
  // The log the recount wrote is checkpointed once pages 2 and 3 are
  // rebuilt, as after a scan.
  const store::CheckpointPause lists_first(db);
  try {
    if (!page2.selected_path.empty()) scan::unmark_folder(db, page2.selected_path);
    DisabledWidgets min_size({min_size_button});
    scan::recount(db, window_reporter(), store::state.filesize_min);
    min_size.enable_now();
  } catch (...) {
    if (page2.selected_path.empty()) buttons.keep_disabled();
    throw;
  }
  buttons.keep_disabled();
  refresh_after_recount();
  page2.selected_path.clear();
}

void on_purge_stats_pressed() {
  store::clear_folder_statistics(store::conn());
  reload_marked_list();
}

void forget_marked_selection() {
  page2.selected_path.clear();
  set_state(scan_button, WidgetState::disabled);
  set_state(unmark_button, WidgetState::disabled);
}

}  // namespace ui
