// Duplicate file list of page 3: reload, fill, emptying.
#include <functional>
#include <utility>

#include "cleanup/file_list_query.h"
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "store/format.h"
#include "store/store.h"
#include "ui/status_log.h"
#include "ui/tk/tk.h"

namespace ui {

namespace {

// Rows inserted between two event turns of a fill: some 10 ms of inserts
// here (a pick of 100,000 copies: twenty turns, each a redraw of the list),
// so that a turn stays well under 0.1 s on a much slower machine too.
constexpr size_t kFillSliceRows = 5000;

// Ends the reload `request` on every way out: its presses of the selection
// buttons that still wait are dropped unless the fill got to apply them.
// A newer request has its own.
struct ReloadEnd {
  uint64_t request;
  ~ReloadEnd() {
    if (page3.file_list_request != request) return;
    page3.file_list_filling = false;
    page3.deferred_selection.clear();
  }
};

// Keeps the rows for the selection helpers and inserts them in slices with
// the window's event turns between; false when a newer request took the
// list over at one of them. Only a newer request replaces the kept rows, so
// they stay as they are while this fill goes on.
bool fill_file_list(std::vector<cleanup::FileListRow> rows, const std::function<bool()>& overtaken,
                    const std::function<void()>& keep_alive) {
  page3.file_rows = std::move(rows);
  const std::vector<cleanup::FileListRow>& kept = page3.file_rows;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0 && i % kFillSliceRows == 0) {
      keep_alive();
      if (overtaken()) return false;
    }
    tk::tree_insert(file_list_view, {kept[i].display, kept[i].path}, std::to_string(kept[i].row_id));
  }
  return true;
}

}  // namespace

void clear_file_list() {
  // Emptying the list is a newer request for it: a reload still running
  // stops at its next event turn instead of filling it afterwards.
  ++page3.file_list_request;
  page3.file_list_filling = false;
  page3.deferred_selection.clear();
  tk::tree_clear(file_list_view);
}

void show_file_list() {
  if (page3.main_folder.empty()) return;
  clear_file_list();
  // A list of a hundred thousand copies takes far longer to query and to
  // insert than a turn of the event loop may, so the window handles its
  // events during the query and between slices of the fill. A handler that
  // runs then and reloads or empties the list takes it over: this reload
  // stops at its next turn, and what it inserted is already gone with the
  // newer request's emptying.
  const uint64_t request = page3.file_list_request;
  const std::function<bool()> overtaken = [request] { return page3.file_list_request != request; };
  const ReloadEnd end{request};
  page3.file_list_filling = true;
  const std::function<void()> keep_alive = [] { window_reporter().keep_alive(); };
  // Copies: the handlers that run meanwhile may choose other folders.
  const std::string main_folder = page3.main_folder;
  const std::string related = page3.related_folder;
  std::vector<cleanup::FileRecord> records =
      cleanup::file_list_query(store::conn(), main_folder, related, store::state.filesize_min, keep_alive);
  if (overtaken()) return;
  page3.file_records = std::move(records);
  tk::set_var(file_list_count_var,
              store::with_thousands_separators(static_cast<int64_t>(page3.file_records.size())) + " 项");
  if (!fill_file_list(cleanup::file_list_rows(page3.file_records, main_folder, related), overtaken, keep_alive)) return;
  // Whole now: the selection buttons pressed during the reload act on it
  // as they would have on the finished list, in the order pressed.
  std::vector<cleanup::SelectionRule> pressed;
  pressed.swap(page3.deferred_selection);
  page3.file_list_filling = false;
  for (cleanup::SelectionRule rule : pressed) apply_selection_rule(rule);
}

}  // namespace ui
