// Page 4: the operation log. Rows are appended only by Fn_Log_Insert.
#include "store/format.h"
#include "ui/status_log.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/list_frame.h"
#include "ui/pages/pages.h"

void Page4_Build() {
  const int Log_Label_y = 10;
  make_label(label_Log, {"-text", "记录数量：", "-font", label_font(Font_Label_Size)}, 10, Log_Label_y);

  status_log.Log_Counter = 0;
  tk::set_var(label_Log_CountVar, store::with_thousands_separators(store::Value{status_log.Log_Counter}) + " 项");
  make_label(label_Log_Count, {"-textvariable", label_Log_CountVar, "-font", label_font(10)},
             10 + Ww_After4Count_x, Log_Label_y + label_y_number);

  make_list_frame(frame_Log_Log, 10, Log_Label_y + label_y_tv, tv_Log, Ww_LogTab_height, "browse",
                  {{"c1", "时间", 150, "e"},
                   {"c2", "操作", 100, "e"},
                   {"c3", "处理结果", 100, "e"},
                   {"c4", "文件、目录", 590, "w"}});
}
