// Page 2 handlers: the marked-folder list, the selection, the scan command,
// the un-marking and the statistics-cache purge.
#include "ui/pages/page2/page2.h"

#include <optional>

#include "ui/pages/page3/page3.h"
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
#include "ui/pages/page5/page5_widgets.h"
#include "ui/pages/refresh.h"
#include "ui/status_log.h"
#include "ui/tk/tk.h"
#include "ui/writer_busy_box.h"

namespace {
const std::string DISABLED = "disabled";
const std::string NORMAL = "normal";

// Used on the way out of a failed operation, where a second failure must
// not hide the first.
void set_state_quietly(const std::string& widget, const std::string& state) {
  try {
    tk::set_state(widget, state);
  } catch (const std::exception&) {
  }
}
}  // namespace

void tv_DB_DO_Clean() { tk::tree_clear(tv_DB); }

void DBMark_reload() {
  tv_DB_DO_Clean();
  // Each marked folder's statistics, when not cached, read its whole
  // subtree: the window keeps drawing meanwhile.
  std::vector<scan::MarkedFolder> list;
  {
    const store::StatementRedraw redraw(store::conn(), [] { window_reporter().redraw(); });
    list = scan::marked_folders(store::conn(), store::state.filesize_min);
  }
  const std::string& remembered = scan_state.tv_DB_Selected_Path_Value;
  std::vector<std::string> reselect;
  for (const scan::MarkedFolder& e : list) {
    std::string item = tk::tree_insert(tv_DB, scan::marked_row_values(e));
    if (!remembered.empty() && e.pathname == remembered) reselect.push_back(item);
  }
  tk::set_var(label_Mark_CountVar, std::to_string(list.size()) + " 项");
  // Queues <<TreeviewSelect>>, so tv_DB_Selected runs as after a click.
  if (!reselect.empty()) tk::tree_selection_set(tv_DB, reselect);
}

void tv_DB_Selected() {
  const std::vector<std::string> selected = tk::tree_selection(tv_DB);
  if (selected.empty()) return;
  for (const std::string& item : selected) {
    const std::vector<std::string> values = tk::tree_values(tv_DB, item);
    if (values.size() >= 8) scan_state.tv_DB_Selected_Path_Value = values[7];
  }
  // A scan or un-marking re-enables (or leaves disabled) the buttons itself.
  if (scan_state.scan_status.empty() && !scan_state.unmark_running) {
    tk::set_state(Button_DB_Cancel, NORMAL);
    tk::set_state(Button_DB_Scan, NORMAL);
  }
}

// The scan button: the scan itself is run_scan (its stages are drawn in
// scan/scan_run.h); this handler guards it, keeps the buttons disabled while
// it runs, and refreshes pages 2 and 3 afterwards.
void Fn_Do_Scan_and_hashchecksum() {
  if (!scan_state.scan_status.empty()) {
    tk::showwarning("无法启动扫描", "同一时间只能扫描一个目录。\n请在当前扫描结束后，再开始下一个扫描。");
    return;
  }
  if (scan_state.tv_DB_Selected_Path_Value.empty()) {
    tk::showwarning("无法启动扫描", "请先选择一个目录。");
    return;
  }
  std::optional<store::WriterGuard> guard;
  guard.emplace("扫描");
  if (!guard->acquired()) {
    tk::showwarning("无法启动扫描", "其他操作正在进行，请在其完成后再开始扫描。");
    return;
  }

  tk::set_state(Button_Conf_Filesize, DISABLED);
  tk::set_state(Button_DB_Scan, DISABLED);
  tk::set_state(Button_DB_Cancel, DISABLED);
  tk::set_var(Button_DB_Scan_Var, "正在扫描...");
  const std::string current_scan = scan_state.tv_DB_Selected_Path_Value;
  scan_state.scan_status.assign(1, 'B');  // "B"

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
    status_msg = scan::run_scan(db, reporter, current_scan, store::state.filesize_min, [] { treeview_clean_MasterPath_GoHome(); });
    DBMark_reload();
  } catch (const std::exception& e) {
    // A failed scan must not leave page 2 unusable: back to idle, and the
    // error goes on to the handler boundary, which reports it with the folder.
    scan_state.scan_status.clear();
    try {
      tk::set_var(Button_DB_Scan_Var, Button_DB_Scan_Text);
    } catch (const std::exception&) {
    }
    set_state_quietly(Button_Conf_Filesize, NORMAL);
    set_state_quietly(Button_DB_Scan, NORMAL);
    set_state_quietly(Button_DB_Cancel, NORMAL);
    throw tk::Failure(current_scan, store::failure_reason(e));
  }
  scan_state.scan_status.clear();
  guard.reset();
  reporter.status(status_msg + " 已完成。");
  tk::set_var(Button_DB_Scan_Var, Button_DB_Scan_Text);
  tk::set_state(Button_Conf_Filesize, NORMAL);
  tk::set_state(Button_DB_Scan, NORMAL);
  tk::set_state(Button_DB_Cancel, NORMAL);
  treeview_clean_MasterPath_GoHome();
}

void Button_CancelMark_Click() {
  store::WriterGuard guard("取消分析");
  if (!guard.acquired()) {
    Fn_Writer_Busy_Warning("其他操作正在进行，请在其完成后再取消所选分析。");
    return;
  }
  // Keeps a selection made during the recount from enabling the buttons.
  struct Running {
    Running() { scan_state.unmark_running = true; }
    ~Running() { scan_state.unmark_running = false; }
  } running;

  tk::set_state(Button_DB_Scan, DISABLED);
  tk::set_state(Button_DB_Cancel, DISABLED);
  store::Db& db = store::conn();
  // The log the recount wrote is checkpointed once pages 2 and 3 are
  // rebuilt, as after a scan.
  const store::CheckpointPause lists_first(db);
  try {
    if (!scan_state.tv_DB_Selected_Path_Value.empty()) scan::unmark_folder(db, scan_state.tv_DB_Selected_Path_Value);
    tk::set_state(Button_Conf_Filesize, DISABLED);
    scan::recount(db, window_reporter(), store::state.filesize_min);
  } catch (...) {
    // A failed un-marking leaves the page usable: the folder is still
    // selected, so it can be scanned or un-marked again.
    set_state_quietly(Button_Conf_Filesize, NORMAL);
    if (!scan_state.tv_DB_Selected_Path_Value.empty()) {
      set_state_quietly(Button_DB_Scan, NORMAL);
      set_state_quietly(Button_DB_Cancel, NORMAL);
    }
    throw;
  }
  tk::set_state(Button_Conf_Filesize, NORMAL);
  Fn_Refresh_After_Recount();
  scan_state.tv_DB_Selected_Path_Value.clear();
}

void Fn_Button_Purge_Stat() {
  store::clear_folder_statistics(store::conn());
  DBMark_reload();
}

void Fn_Page2_Clear_Selection() {
  scan_state.tv_DB_Selected_Path_Value.clear();
  tk::set_state(Button_DB_Scan, DISABLED);
  tk::set_state(Button_DB_Cancel, DISABLED);
}
