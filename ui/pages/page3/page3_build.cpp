// Page 3 ("  3、重复处理  "): the upper half (current folder, main-folder tree,
// related folders) and the lower half (duplicate file list and its buttons).
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/widget_state.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/list_frame.h"
#include "ui/pages/pages.h"

namespace ui {

// The list frames keep geometry propagation on, so these sizes do not
// limit them; they are the frames' own options all the same.
static void set_list_frame_options(const std::string& frame, int w, int h) {
  tk::configure(frame, {"-width", w, "-height", h, "-relief", "sunken", "-borderwidth", 1});
}

void build_page3_folders() {
  reset_page3_state();

  make_label(cleanup_folder_caption, {"-text", "当前目录：", "-font", caption_font(caption_font_size)}, 10, 10);
  tk::call({"text", cleanup_folder_text, "-font", caption_font(cleanup_tab_text_fontsize), "-width", 136, "-height", 2,
            "-state", state_name(WidgetState::disabled)});
  tk::place(cleanup_folder_text, 10, 10 + list_dy);
  tk::set_var(main_folder_count_var, "");
  make_label(main_folder_caption, {"-text", "主操作目录：", "-font", caption_font(caption_font_size)}, 10,
             cleanup_tab_mas_rel_y);
  make_label(main_folder_count, {"-textvariable", main_folder_count_var, "-font", caption_font(10)},
             10 + after5_count_x, cleanup_tab_mas_rel_y + count_dy);

  make_list_frame(main_folder_view_frame, 10, cleanup_tab_mas_rel_y + list_dy, main_folder_view,
                  cleanup_tab_mas_rel_height, "browse",
                  {{"c1", "目录容量", 70, "e"},
                   {"c2", "▼重复容量", 75, "e"},
                   {"c3", "重复项", 55, "e"},
                   {"c4", "子目录", 55, "e"},
                   {"c5", "目录", cleanup_tab_master_c5, "w"}},
                  main_folder_view_yscroll, main_folder_view_xscroll);
  set_list_frame_options(main_folder_view_frame, 400, 100);

  const int buttons_row_y = cleanup_tab_mas_rel_y + row_button_dy;
  make_button(main_folder_up_button, {"-text", "↑..", "-width", 3, "-state", state_name(WidgetState::disabled)},
              "button_Clean_PathUp_command", cleanup_tab_pathup_x, buttons_row_y);
  make_button(home_list_button, {"-text", "回主列表", "-state", state_name(WidgetState::disabled)},
              "treeview_clean_MasterPath_GoHome", cleanup_tab_pathup_x + cleanup_tab_home_x_add, buttons_row_y);
  make_button(main_folder_open_button, {"-text", "打开所选目录", "-state", state_name(WidgetState::disabled)},
              "button_Clean_Master_OpenDir_click", cleanup_tab_pathup_x + cleanup_tab_mas_open_x_add, buttons_row_y);

  make_label(related_caption, {"-text", "相关目录：", "-font", caption_font(caption_font_size)}, cleanup_tab_rel_x,
             cleanup_tab_mas_rel_y);
  tk::set_var(related_count_var, "");
  make_label(related_count, {"-textvariable", related_count_var, "-font", caption_font(10)},
             cleanup_tab_rel_x + after4_count_x, cleanup_tab_mas_rel_y + count_dy);

  make_list_frame(related_view_frame, cleanup_tab_rel_x, cleanup_tab_mas_rel_y + list_dy, related_view,
                  cleanup_tab_mas_rel_height, "browse",
                  {{"c1", "目录容量", 70, "e"},
                   {"c2", "▼重复容量", 75, "e"},
                   {"c3", "占比", 40, "e"},
                   {"c4", "重复项", 50, "e"},
                   {"c5", "目录", cleanup_tab_relat_c5, "w"}},
                  related_view_yscroll, related_view_xscroll);
  set_list_frame_options(related_view_frame, 600, 300);

  make_button(related_to_main_button, {"-text", "切换为主操作目录", "-state", state_name(WidgetState::disabled)},
              "button_Clean_Relative_be_Master_click", cleanup_tab_rel_x + cleanup_tab_rel_switch_x_add, buttons_row_y);
  make_button(related_open_button, {"-text", "打开所选目录", "-state", state_name(WidgetState::disabled)},
              "button_Clean_Relative_OpenDir_click", cleanup_tab_rel_x + cleanup_tab_rel_open_x_add, buttons_row_y);
}

void build_page3_files() {
  make_label(file_list_caption, {"-text", "文件清单：", "-font", caption_font(12)}, 10, cleanup_tab_filelist_y);
  make_label(file_list_notice, {"-text", cleanup_tab_label_atten_text, "-font", caption_font(12)},
             10 + cleanup_tab_file_atten_x_add, cleanup_tab_filelist_y);
  tk::set_var(file_list_count_var, "");
  make_label(file_list_count, {"-textvariable", file_list_count_var, "-font", caption_font(10)}, 10 + after4_count_x,
             cleanup_tab_filelist_y + count_dy);

  // The only list with extended selection: Ctrl-click and Shift-click.
  make_list_frame(file_list_view_frame, 10, cleanup_tab_filelist_y + list_dy, file_list_view,
                  cleanup_tab_tv_filelist_height, "extended",
                  {{"c1", "▼容量-校验码", 143, "e"}, {"c2", "文件", cleanup_tab_file_c2, "w"}}, file_list_view_yscroll,
                  file_list_view_xscroll);
  set_list_frame_options(file_list_view_frame, 600, 320);

  const int x = cleanup_tab_file_button_x;
  const int y = cleanup_tab_filelist_y + row_button_dy;
  make_button(select_none_button, {"-text", "全部不选", "-width", cleanup_tab_button_all_width},
              "tv_Clean_File_Select_None", x, y);
  make_button(select_toggle_button, {"-text", "反选", "-width", cleanup_tab_button_inv_width},
              "tv_Clean_File_Select_Toggle", x + cleanup_tab_file_button_inv_x_add, y);
  make_button(select_main_button, {"-text", "选主目录文件"}, "tv_Clean_File_Select_Master",
              x + cleanup_tab_file_button_mas_x_add, y);
  make_button(select_not_main_button, {"-text", "选非主目录文件"}, "tv_Clean_File_Select_NotMaster",
              x + cleanup_tab_file_button_no_m_x_add, y);
  make_button(select_related_button, {"-text", "选相关目录文件"}, "tv_Clean_File_Select_Relative",
              x + cleanup_tab_file_button_rel_x_add, y);
  make_button(archive_button, {"-text", "归档已选"}, "Fn_Clean_File_Move", x + cleanup_tab_file_button_arc_x_add, y);
  make_button(delete_button, {"-text", "❌删除已选"}, "Fn_Clean_File_Remove", x + cleanup_tab_file_button_del_x_add, y);

  // Both halves of the page exist now.
  register_page3();
}

}  // namespace ui
