// Page 1's right pane: filling the content list, its selection and double
// click, and the mark button.
#include <system_error>

#include "ui/pages/page3/page3.h"
#include "platform/platform.h"
#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/deferred_log.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/pages/page2/page2.h"
#include "store/db.h"
#include "store/format.h"
#include "store/store.h"
#include "store/reporter.h"
#include "ui/status_log.h"
#include "ui/tk/tk.h"

void tv_MainTab_Content_DO_Clean() {
  tk::tree_clear(tv_Content);
  page1.content_names.clear();
}

// The mark button acts on an entry of the folder shown: with another folder
// asked for, nothing shown before can be marked from here.
static void forget_content_selection() {
  page1.tv_Content_Selected_Value.clear();
  tk::set_state(Button_Content_Mark, "disabled");
}

bool Fn_wg_tv_content_reload_force(const std::string& pathname) {
  // Emptied first: a folder that cannot be listed shows no entries, rather
  // than those of the folder shown before as if they were its own. The rows
  // are all read before any is shown.
  tv_MainTab_Content_DO_Clean();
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
    page1.current_contentPath.clear();
    forget_content_selection();
    window_reporter().log("扫描目录", "失败", store::log_subject(platform::escape_invalid_utf8(pathname), store::failure_reason(err)));
    return false;
  }
  for (auto& row : rows) {
    std::string id = tk::tree_insert(tv_Content, row.values);
    page1.content_names.emplace(std::move(id), std::move(row.name));
  }
  tk::set_var(labelContentCountVar, store::with_thousands_separators(store::Value(static_cast<int64_t>(rows.size()))) + " 项");
  skipped.replay(window_reporter());
  return true;
}

bool Listbox_Content_reload(const std::string& pathname) {
  if (pathname == page1.current_contentPath) return true;
  if (!Fn_wg_tv_content_reload_force(pathname)) return false;
  page1.current_contentPath = pathname;
  forget_content_selection();
  return true;
}

// A folder that can be marked: it exists. Its path comes from the exact
// names kept beside the rows, so a name that is not UTF-8 is marked as it
// is on disk.
static bool markable(const std::string& path) { return !path.empty() && platform::is_dir(path); }

void tv_Content_Selected() {
  auto sel = tk::tree_selection(tv_Content);
  if (sel.empty()) return;
  for (auto& item : sel) {
    std::string name;
    auto it = page1.content_names.find(item);
    if (it != page1.content_names.end()) {
      name = it->second;
    } else {
      auto values = tk::tree_values(tv_Content, item);
      if (values.empty()) continue;
      name = values[0];
    }
    page1.tv_Content_Selected_Value = platform::real_path(platform::join(page1.current_contentPath, name));
  }
  tk::set_state(Button_Content_Mark, markable(page1.tv_Content_Selected_Value) ? "normal" : "disabled");
}

void tv_Content_Double1() {
  if (page1.tv_Content_Selected_Value.empty()) return;
  tk::set_state(Button_Content_Mark, "disabled");
  const std::string entry = page1.tv_Content_Selected_Value;
  if (!Listbox_dir_reload(entry)) return;
  Listbox_Content_reload(entry);
}

void Button_ContentMark_Click() {
  if (!markable(page1.tv_Content_Selected_Value)) return;
  scan::mark_folder(store::conn(), page1.tv_Content_Selected_Value);
  DBMark_reload();
  treeview_clean_MasterPath_GoHome();
  if (!page1.current_contentPath.empty()) Fn_wg_tv_content_reload_force(page1.current_contentPath);
}
