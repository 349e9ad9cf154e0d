// Page 1, folder choice: drive buttons, current folder, the folder tree on
// the left and the content list with the mark button on the right.
#include <algorithm>

#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/tk/tk.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/list_frame.h"
#include "ui/pages/pages.h"

namespace {

void label(const std::string& w, const std::string& text, int size, int x, int y) {
  make_label(w, {"-text", text, "-font", label_font(size)}, x, y);
}

void count_label(const std::string& w, const std::string& var, int x, int y) {
  make_label(w, {"-textvariable", var, "-font", label_font(10)}, x, y);
}

}  // namespace

void Page1_Build() {
  page1 = Page1State{};

  page1.label_x_Main_path = 55;
  const int label_x_Main_path = page1.label_x_Main_path;

  // Left pane: the folder tree.
  make_list_frame(frame_MainTab_Path, 10, label_y_Main_Content + label_y_tv, wg_tv_Main_Path,
                  Ww_MainTab_Treeview_height, "browse", {{"c1", "名称", 215, "w"}}, YScroll_Main_Path,
                  HScroll_Main_Path);
  tk::configure(frame_MainTab_Path, {"-width", 38, "-height", 18});

  page1.tv_Content_Selected_Value.clear();

  // Header: drives, current folder, the tree's caption, count and up button.
  // The drive caption is shown on every system, since the drive buttons are.
  label(label_Disk, "存储盘符：", 12, 10, 10);
  label(label_Path, "当前目录：", 12, 10, Ww_MainTab_label_y);
  tk::call({"text", text_Path, "-font", label_font(11), "-state", "disabled", "-width", Ww_MainTab_Text_width,
            "-height", 2});
  tk::place(text_Path, Ww_MainTab_Text_x, Ww_MainTab_label_y);
  label(label_Dir, "目录：", 12, 10, label_y_Main_Content);
  tk::set_var(labelDirCountVar, "0 项");
  count_label(label_DirCount, labelDirCountVar, 10 + Ww_After2Count_x, label_y_Main_Content + label_y_number);
  tk::call({"ttk::button", Button_PathUp, "-text", "↑..", "-width", 4, "-command", "Button_PathUp_command"});
  tk::place(Button_PathUp, label_x_Main_path + Ww_MainTab_PathUp_x, label_y_Main_Content + label_y_button);

  // Right pane's header.
  page1.label_x_Main_Content = 255;
  const int label_x_Main_Content = page1.label_x_Main_Content;
  tk::set_var(labelContentCountVar, "0 项");
  label(label_Content, "目录内容：", 12, label_x_Main_Content, label_y_Main_Content);
  label(label_Content_Atten, "*目录较多时(>1000)，统计信息需要一些时间，请稍候*", 12,
        label_x_Main_Content + Ww_MainTab_Atten_x_add, label_y_Main_Content);
  count_label(label_ContentCount, labelContentCountVar, label_x_Main_Content + Ww_After4Count_x,
              label_y_Main_Content + label_y_number);
  tk::call({"ttk::button", Button_Content_Mark, "-state", "disabled", "-text", "设为分析目录", "-command",
            "Button_ContentMark_Click"});
  tk::place(Button_Content_Mark, label_x_Main_Content + Ww_MainTab_Mark_x, label_y_Main_Content + label_y_button);

  // Right pane: the content list.
  make_list_frame(frame_MainTab_Content, label_x_Main_Content, label_y_Main_Content + label_y_tv, tv_Content,
                  Ww_MainTab_Treeview_height, "browse",
                  {{"c1", "名称", Ww_MainTab_ContentC1_width, "w"},
                   {"c2", "类型", 35, "center"},
                   {"c3", "分析", 35, "center"},
                   {"c4", "占用容量", 76, "e"},
                   {"c5", "文件数量", 76, "e"},
                   {"c6", "非空目录数", 76, "e"},
                   {"c7", "子目录数量", 76, "e"},
                   {"c8", "重复数量", 70, "e"},
                   {"c9", "重复容量", 70, "e"}},
                  tv_Content_VScroll1, tv_Content_HScroll1);
  tk::configure(frame_MainTab_Content, {"-width", 42, "-height", 10});

  // The drive buttons, none of them selected.
  page1.list_disk = scan::drive_names();
  std::sort(page1.list_disk.begin(), page1.list_disk.end());
  tk::set_var(radiobuttonDiskVar, "");
  radiobutton_disk_add(page1.list_disk);

  Page1_Register();
}
