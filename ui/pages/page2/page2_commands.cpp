// Page 2's commands and bindings, from one table.
#include "ui/pages/page2/page2.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/page_table.h"
#include "ui/pages/pages.h"

namespace ui {

void register_page2() {
  // The scan names the folder it was at itself.
  auto selected = [] { return page2.selected_path; };
  register_page_table({
      {"", "", "DBMark_reload", "刷新列表", plain(reload_marked_list)},
      {"", "", "Fn_Do_Scan_and_hashchecksum", "扫描", plain(on_scan_pressed)},
      {"", "", "Button_CancelMark_Click", "取消分析", plain(on_unmark_pressed), selected},
      {"", "", "Fn_Button_Purge_Stat", "清空统计缓存", plain(on_purge_stats_pressed)},
      {marked_view, "<<TreeviewSelect>>", "tv_DB_Selected", "选择目录", plain(on_marked_select), selected},
  });
}

}  // namespace ui
