// Page 4: the operation log. Rows are appended only by add_log_entry.
#include "store/format.h"
#include "ui/status_log.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/list_frame.h"
#include "ui/pages/pages.h"

namespace ui {

// Lays out the log page: its caption, the row count and the four-column list, with the count
// starting again from zero.
void build_page4() {
  // The count label and the list are placed relative to this value, so changing it moves all three
  // together.
  const int log_caption_y = 10;
  make_label(log_caption, {"-text", "记录数量：", "-font", caption_font(caption_font_size)}, 10, log_caption_y);

  status_log.log_counter = 0;
  tk::set_var(log_count_var, store::with_thousands_separators(store::Value{status_log.log_counter}) + " 项");
  // Tied to the variable, so setting log_count_var is enough to change the number shown.
  make_label(log_count, {"-textvariable", log_count_var, "-font", caption_font(10)}, 10 + after4_count_x,
             log_caption_y + count_dy);

  make_list_frame(log_view_frame, 10, log_caption_y + list_dy, log_view, log_tab_height, "browse",
                  {{"c1", "时间", 150, "e"},
                   {"c2", "操作", 100, "e"},
                   {"c3", "处理结果", 100, "e"},
                   {"c4", "文件、目录", 590, "w"}});
}

}  // namespace ui
