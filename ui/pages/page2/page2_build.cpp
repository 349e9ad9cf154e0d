// Page 2 ("  2、文件扫描  "): the marked-folder list and its four buttons.
#include "ui/pages/pages.h"

#include "ui/pages/page2/page2.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/widget_state.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/list_frame.h"

namespace ui {

void build_page2() {
  // The scan's state (selection, flag, walk list, status prefix) starts
  // fresh with the page.
  page2 = Page2State{};
  const int marked_caption_y = 10;

  tk::set_var(marked_count_var, "0 项");
  tk::set_var(scan_button_var, scan_button_text);

  make_label(marked_caption, {"-text", "已标记目录：", "-font", caption_font(caption_font_size)}, 10, marked_caption_y);
  make_label(marked_count, {"-textvariable", marked_count_var, "-font", caption_font(10)}, 10 + after5_count_x,
             marked_caption_y + count_dy);

  const int buttons_row_y = marked_caption_y + row_button_dy;
  make_button(reload_button, {"-text", "刷新", "-width", scan_tab_button_reload_width}, "DBMark_reload",
              scan_tab_button_scan_x + scan_tab_button_reload_x, buttons_row_y);
  make_button(scan_button,
              {"-textvariable", scan_button_var, "-width", scan_tab_button_scan_width, "-state",
               state_name(WidgetState::disabled)},
              "Fn_Do_Scan_and_hashchecksum", scan_tab_button_scan_x, buttons_row_y);
  make_button(unmark_button, {"-text", "取消所选分析", "-state", state_name(WidgetState::disabled)},
              "Button_CancelMark_Click", scan_tab_button_scan_x + scan_tab_button_cancel_x, buttons_row_y);
  make_button(purge_stats_button, {"-text", "清空全部统计缓存"}, "Fn_Button_Purge_Stat",
              scan_tab_button_scan_x + scan_tab_button_clean_path_stat_cache_x, buttons_row_y);

  make_list_frame(marked_view_frame, 10, marked_caption_y + list_dy, marked_view, scan_tab_treeview_height, "browse",
                  {{"c1", "目录容量", 75, "e"},
                   {"c2", "文件数量", 75, "e"},
                   {"c3", "已生成校验码", 95, "e"},
                   {"c4", "▼重复容量", 80, "e"},
                   {"c5", "重复项", 60, "e"},
                   {"c6", "文件重复率", 80, "e"},
                   {"c7", "目录数量", 75, "e"},
                   {"c8", "目录", 400, "w"}},
                  marked_view_yscroll, marked_view_xscroll);

  register_page2();
}

}  // namespace ui
