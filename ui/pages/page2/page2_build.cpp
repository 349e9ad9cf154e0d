// Page 2 ("  2、文件扫描  "): the marked-folder list and its four buttons.
#include "ui/pages/pages.h"

#include "ui/pages/page2/page2.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/list_frame.h"

// Builds page 2 from a fresh ScanState: the count label, four buttons and the marked-folder list,
// then Page2_Register. The list starts without rows, which DBMark_reload adds. Selecting a row
// runs tv_DB_Selected, which remembers the folder and enables the scan and un-mark buttons created
// disabled here.
void Page2_Build() {
  // The scan's state (selection, flag, walk list, status prefix) starts
  // fresh with the page.
  scan_state = ScanState{};
  const int Mark_Label_y = 10;

  tk::set_var(label_Mark_CountVar, "0 项");
  // The scan button's caption is a variable so that the scan can show its running text and put
  // this one back afterwards, on failure too.
  tk::set_var(Button_DB_Scan_Var, Button_DB_Scan_Text);

  make_label(label_DB, {"-text", "已标记目录：", "-font", label_font(Font_Label_Size)}, 10, Mark_Label_y);
  make_label(label_Mark_Count, {"-textvariable", label_Mark_CountVar, "-font", label_font(10)},
             10 + Ww_After5Count_x, Mark_Label_y + label_y_number);

  const int button_y = Mark_Label_y + label_y_button;
  // The x of every button is counted from Ww_DBTab_Button_Scan_x, so changing that constant shifts
  // the whole row.
  make_button(Button_DB_Reload, {"-text", "刷新", "-width", Ww_DBTab_Button_Reload_width}, "DBMark_reload",
              Ww_DBTab_Button_Scan_x + Ww_DBTab_Button_Reload_x, button_y);
  make_button(Button_DB_Scan,
              {"-textvariable", Button_DB_Scan_Var, "-width", Ww_DBTab_Button_Scan_width, "-state", "disabled"},
              "Fn_Do_Scan_and_hashchecksum", Ww_DBTab_Button_Scan_x, button_y);
  make_button(Button_DB_Cancel, {"-text", "取消所选分析", "-state", "disabled"}, "Button_CancelMark_Click",
              Ww_DBTab_Button_Scan_x + Ww_DBTab_Button_Cancel_x, button_y);
  make_button(Button_DB_CleanPathStatCache, {"-text", "清空全部统计缓存"}, "Fn_Button_Purge_Stat",
              Ww_DBTab_Button_Scan_x + Ww_DBTab_Button_CleanPathStatCache_x, button_y);

  // Column order matters beyond display: tv_DB_Selected takes the eighth value, values[7], as the
  // folder to scan or un-mark. Moving the c8 column means changing that index and the order
  // Marked_Row fills.
  make_list_frame(frame_DB_Mark, 10, Mark_Label_y + label_y_tv, tv_DB, Ww_DBTab_Treeview_height, "browse",
                  {{"c1", "目录容量", 75, "e"},
                   {"c2", "文件数量", 75, "e"},
                   {"c3", "已生成校验码", 95, "e"},
                   {"c4", "▼重复容量", 80, "e"},
                   {"c5", "重复项", 60, "e"},
                   {"c6", "文件重复率", 80, "e"},
                   {"c7", "目录数量", 75, "e"},
                   {"c8", "目录", 400, "w"}},
                  tv_DB_VScroll1, tv_DB_HScroll1);

  // Runs after the list exists, since one of its rows binds the selection event to tv_DB.
  Page2_Register();
}
