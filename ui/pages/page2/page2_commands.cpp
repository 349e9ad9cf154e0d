// Page 2's commands and bindings, from one table.
#include "ui/pages/page2/page2.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/page_table.h"
#include "ui/pages/pages.h"

void Page2_Register() {
  // The scan names the folder it was at itself.
  auto selected = [] { return scan_state.tv_DB_Selected_Path_Value; };
  Fn_Page_Register({
      {"", "", "DBMark_reload", "刷新列表", plain(DBMark_reload)},
      {"", "", "Fn_Do_Scan_and_hashchecksum", "扫描", plain(Fn_Do_Scan_and_hashchecksum)},
      {"", "", "Button_CancelMark_Click", "取消分析", plain(Button_CancelMark_Click), selected},
      {"", "", "Fn_Button_Purge_Stat", "清空统计缓存", plain(Fn_Button_Purge_Stat)},
      {tv_DB, "<<TreeviewSelect>>", "tv_DB_Selected", "选择目录", plain(tv_DB_Selected), selected},
  });
}
