// Page 1, folder choice: drive buttons, current folder, the folder tree on
// the left and the content list with the mark button on the right.
#include <algorithm>

#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/tk/tk.h"
#include "ui/widget_state.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/list_frame.h"
#include "ui/pages/pages.h"

namespace ui {

namespace {

void label(const std::string& w, const std::string& text, int size, int x, int y) {
  make_label(w, {"-text", text, "-font", caption_font(size)}, x, y);
}

void count_label(const std::string& w, const std::string& var, int x, int y) {
  make_label(w, {"-textvariable", var, "-font", caption_font(10)}, x, y);
}

}  // namespace

void build_page1() {
  page1 = Page1State{};

  page1.main_path_x = 55;
  const int main_path_x = page1.main_path_x;

  // Left pane: the folder tree.
  make_list_frame(folder_tree_frame, 10, folder_panes_y + list_dy, folder_tree_view, folder_tab_treeview_height,
                  "browse", {{"c1", "名称", 215, "w"}}, folder_tree_yscroll, folder_tree_xscroll);
  tk::configure(folder_tree_frame, {"-width", 38, "-height", 18});

  page1.selected_content_path.clear();

  // Header: drives, current folder, the tree's caption, count and up button.
  // The drive caption is shown on every system, since the drive buttons are
  // (on Windows one per present drive, elsewhere the one drive "/").
  label(drive_caption, "存储盘符：", 12, 10, 10);
  label(current_folder_caption, "当前目录：", 12, 10, folder_tab_label_y);
  tk::call({"text", current_folder_text, "-font", caption_font(11), "-state", state_name(WidgetState::disabled),
            "-width", folder_tab_text_width, "-height", 2});
  tk::place(current_folder_text, folder_tab_text_x, folder_tab_label_y);
  label(folder_tree_caption, "目录：", 12, 10, folder_panes_y);
  tk::set_var(folder_tree_count_var, "0 项");
  count_label(folder_tree_count, folder_tree_count_var, 10 + after2_count_x, folder_panes_y + count_dy);
  tk::call({"ttk::button", folder_up_button, "-text", "↑..", "-width", 4, "-command", "Button_PathUp_command"});
  tk::place(folder_up_button, main_path_x + folder_tab_path_up_x, folder_panes_y + row_button_dy);

  // Right pane's header.
  page1.main_content_x = 255;
  const int main_content_x = page1.main_content_x;
  tk::set_var(content_count_var, "0 项");
  label(content_caption, "目录内容：", 12, main_content_x, folder_panes_y);
  label(content_notice, "*目录较多时(>1000)，统计信息需要一些时间，请稍候*", 12,
        main_content_x + folder_tab_atten_x_add, folder_panes_y);
  count_label(content_count, content_count_var, main_content_x + after4_count_x, folder_panes_y + count_dy);
  tk::call({"ttk::button", mark_button, "-state", state_name(WidgetState::disabled), "-text", "设为分析目录",
            "-command", "Button_ContentMark_Click"});
  tk::place(mark_button, main_content_x + folder_tab_mark_x, folder_panes_y + row_button_dy);

  // Right pane: the content list.
  make_list_frame(content_view_frame, main_content_x, folder_panes_y + list_dy, content_view,
                  folder_tab_treeview_height, "browse",
                  {{"c1", "名称", folder_tab_content_c1_width, "w"},
                   {"c2", "类型", 35, "center"},
                   {"c3", "分析", 35, "center"},
                   {"c4", "占用容量", 76, "e"},
                   {"c5", "文件数量", 76, "e"},
                   {"c6", "非空目录数", 76, "e"},
                   {"c7", "子目录数量", 76, "e"},
                   {"c8", "重复数量", 70, "e"},
                   {"c9", "重复容量", 70, "e"}},
                  content_view_yscroll, content_view_xscroll);
  tk::configure(content_view_frame, {"-width", 42, "-height", 10});

  // The drive buttons, none of them selected.
  page1.disk_list = scan::drive_names();
  std::sort(page1.disk_list.begin(), page1.disk_list.end());
  tk::set_var(drive_var, "");
  add_drive_buttons(page1.disk_list);

  register_page1();
}

}  // namespace ui
