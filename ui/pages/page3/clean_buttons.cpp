// The two action buttons of page 3's file list: delete and archive.
#include <map>
#include <set>

#include "cleanup/clean_process.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_widgets.h"
#include "store/reporter.h"
#include "ui/status_log.h"
#include "store/store.h"
#include "store/writer_guard.h"
#include "ui/writer_busy_box.h"
#include "ui/tk/tk.h"

namespace ui {

void on_delete_pressed() { run_clean(cleanup::CleanOperation::remove); }

void on_archive_pressed() {
  if (!store::state.purge_dir) {
    tk::showwarning("归档失败", "请先到<软件设置>标签设置归档目录。");
    return;
  }
  run_clean(cleanup::CleanOperation::archive);
}

// The full paths of the selected rows, from top to bottom. Each comes from
// the kept rows of the last fill by its item id (the row id): the path the
// list shows is only a picture of a name that is not UTF-8.
static std::vector<std::string> selected_file_paths() {
  std::vector<std::string> sel = tk::tree_selection(file_list_view);
  std::set<std::string> selected(sel.begin(), sel.end());
  std::vector<std::string> files;
  if (selected.empty()) return files;
  std::map<std::string, const std::string*> path_of;
  for (const cleanup::FileListRow& r : page3.file_rows) path_of.emplace(std::to_string(r.row_id), &r.path);
  for (const std::string& item : tk::tree_children(file_list_view)) {
    if (!selected.count(item)) continue;
    auto kept = path_of.find(item);
    if (kept != path_of.end()) files.push_back(*kept->second);
  }
  return files;
}

void run_clean(cleanup::CleanOperation operation) {
  const std::string& word = cleanup::operation_word(operation);
  // One writer at a time: a scan, an un-marking, a recount or another run of
  // these buttons (started from one of this run's redraws) is refused here.
  store::WriterGuard guard(word);
  if (refused_while_busy(guard, "正在进行" + guard.blocker() + "，请等它完成后再" + word + "。")) return;
  const std::vector<std::string> files = selected_file_paths();
  if (files.empty()) {
    tk::showwarning("没有需要处理的文件", "请先选择要" + word + "的文件。");
    return;
  }
  if (!tk::askyesno(cleanup::clean_question_title(operation), cleanup::clean_question_text(operation, files.size())))
    return;
  const cleanup::CleanResult res =
      cleanup::clean_files(store::conn(), window_reporter(), files, operation, store::state.purge_dir);
  if (res.db_locked) tk::showwarning("数据库被占用", cleanup::clean_locked_text(operation));
  if (res.db_unwritable)
    tk::showwarning(cleanup::clean_result_title(operation), cleanup::clean_unwritable_text(operation, res));
  else tk::showinfo(cleanup::clean_result_title(operation), cleanup::clean_result_text(res));
  show_file_list();
}

}  // namespace ui
