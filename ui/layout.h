// Layout constants, fonts and offsets of the fixed-size main window. The
// window is the same on every system, so the one layout block is used here
// as on Windows.
#pragma once

#include <string>

#include "platform/platform.h"

namespace ui {

// Window, theme and status bar.
inline constexpr int window_width = 985;
inline constexpr int window_height = 600;
inline constexpr int list_font_size = 10;
inline constexpr int status_bar_width = 984;
inline constexpr int status_bar_y = 568;
inline constexpr int status_bar_text_y = status_bar_y + 7;
inline constexpr int status_caption_x = 7;
inline constexpr int status_line_x = status_caption_x + 40;
inline constexpr int status_font_size = 10;
// The notebook's fixed size; each page is this tall.
inline constexpr int notebook_width = 985;
inline constexpr int notebook_height = 545;

// Shared offsets, from the y of a row's caption.
inline constexpr int caption_font_size = 12;
inline constexpr int count_dy = 2;        // the count beside the caption
inline constexpr int caption_dy = 3;      // a caption beside a button (from the button's y)
inline constexpr int list_dy = 23;        // the list below the caption
inline constexpr int row_button_dy = -5;  // a button in the caption's row
inline constexpr int after2_count_x = 45;
inline constexpr int after4_count_x = 78;
inline constexpr int after5_count_x = 94;

// Page 1.
inline constexpr int folder_tab_label_y = 40;
inline constexpr int folder_tab_text_x = 100;
inline constexpr int folder_tab_text_width = 106;
inline constexpr int folder_panes_y = 90;
inline constexpr int folder_tab_path_up_x = 155;
inline constexpr int folder_tab_atten_x_add = 170;
inline constexpr int folder_tab_mark_x = 623;
inline constexpr int folder_tab_treeview_height = 19;
inline constexpr int folder_tab_content_c1_width = 175;

// Page 2.
inline constexpr int scan_tab_button_scan_x = 584;
inline constexpr int scan_tab_button_scan_width = 22;
inline constexpr int scan_tab_button_reload_x = -100;
inline constexpr int scan_tab_button_reload_width = 12;
inline constexpr int scan_tab_button_cancel_x = 179;
inline constexpr int scan_tab_button_clean_path_stat_cache_x = 281;
inline constexpr int scan_tab_treeview_height = 23;

// Page 3.
inline constexpr int cleanup_tab_text_fontsize = 10;
inline constexpr int cleanup_tab_mas_rel_y = 73;
inline constexpr int cleanup_tab_mas_rel_height = 5;
inline constexpr int cleanup_tab_master_c5 = 165;
inline constexpr int cleanup_tab_relat_c5 = 250;
inline constexpr int cleanup_tab_pathup_x = 238;
inline constexpr int cleanup_tab_home_x_add = 34;
inline constexpr int cleanup_tab_mas_open_x_add = 127;
inline constexpr int cleanup_tab_rel_x = 460;
inline constexpr int cleanup_tab_rel_switch_x_add = 310;
inline constexpr int cleanup_tab_rel_open_x_add = 420;
inline constexpr int cleanup_tab_filelist_y = 250;
inline constexpr int cleanup_tab_tv_filelist_height = 11;
inline constexpr int cleanup_tab_file_c2 = 792;
inline constexpr int cleanup_tab_file_atten_x_add = 160;
inline const std::string cleanup_tab_label_atten_text = "*按住Ctrl可多选*";
inline constexpr int cleanup_tab_file_button_x = 340;
inline constexpr int cleanup_tab_file_button_inv_x_add = 75;
inline constexpr int cleanup_tab_file_button_mas_x_add = 124;
inline constexpr int cleanup_tab_file_button_no_m_x_add = 217;
inline constexpr int cleanup_tab_file_button_rel_x_add = 320;
inline constexpr int cleanup_tab_file_button_arc_x_add = 448;
inline constexpr int cleanup_tab_file_button_del_x_add = 540;
inline constexpr int cleanup_tab_button_all_width = 9;
inline constexpr int cleanup_tab_button_inv_width = 5;

// Pages 4, 5 and 6.
inline constexpr int log_tab_height = 23;
inline constexpr int settings_tab_frame_conf_height = 290;
inline constexpr int settings_tab_label_x = 130;
inline constexpr int settings_tab_label_font_size = 11;
inline constexpr int settings_tab_button_width = 15;
inline constexpr int settings_tab_text_width = 12;
inline constexpr int settings_tab_text_x_add = 0;
inline constexpr int settings_tab_text_font_size = 12;
inline constexpr int settings_tab_orig_filesize_x = 285;
inline constexpr int settings_tab_quick_set_x_add = 160;
inline constexpr int settings_tab_quick_set_button_width = 5;
inline constexpr int quickset_step_x = 50;
inline constexpr int settings_tab_new_dir_x_add = 120;
inline constexpr int settings_tab_paypal_width = 25;
inline constexpr int about_font_size = 11;

// Fonts and theme. On Windows the families are 宋体 and the theme is
// "winnative", as the layout names them. Elsewhere the first installed of a
// list of faces (宋体 first) is chosen at start-up, Tk falling back per glyph
// where one lacks a glyph, and the theme is "clam", which every Tk has.
struct Fonts {
  std::string font_label = "宋体";
  std::string font_tree_view_title = "宋体";
  std::string font_tree_view = "宋体";
  std::string os_theme = platform::kWindows ? "winnative" : "clam";
};
// Choose the fonts before building the window and status bar, which copy the names into styles and
// labels; later changes here do not reach them.
extern Fonts fonts;

}  // namespace ui
