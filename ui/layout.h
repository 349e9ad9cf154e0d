// Layout constants, fonts and offsets of the fixed-size main window. The
// window is the same on every system, so the one layout block is used here
// as on Windows.
#pragma once

#include <string>

// Window, theme and status bar.
inline constexpr int width = 985;
inline constexpr int height = 600;
// In points: at the 96 / 72 scaling set by Fn_Fonts_Choose, 10 points are about 13.3 pixels.
inline constexpr int Ww_Treeview_Font_size = 10;
inline constexpr int Ww_Frame_Status_width = 984;
// The bar is built 32 pixels high, so 568 + 32 = 600 ends exactly at the window's bottom edge.
// Change this together with height.
inline constexpr int Ww_Frame_Status_y = 568;
// Shared by the title and the status text so both sit on one line, at 568 + 7 = 575.
inline constexpr int Ww_Frame_Status_info_y = Ww_Frame_Status_y + 7;
inline constexpr int Ww_Frame_Status_Label_x = 7;
// 7 + 40 = 47: the title has 40 pixels before the status text begins.
inline constexpr int Ww_Frame_Status_Text_x = Ww_Frame_Status_Label_x + 40;
inline constexpr int Ww_Status_Text_Size = 10;
// The notebook's fixed size; each page is this tall.
inline constexpr int Ww_NoteBook_width = 985;
// Counts the page area without the tabs, so 568 - 545 = 23 pixels remain for the tab row above the
// status bar. A larger value pushes the pages' last rows under the bar.
inline constexpr int Ww_NoteBook_height = 545;

// Shared offsets.
inline constexpr int Font_Label_Size = 12;
inline constexpr int label_y_number = 2;
inline constexpr int label_y_str = 3;
inline constexpr int label_y_tv = 23;
// Negative because it raises a button above the y of its caption row.
inline constexpr int label_y_button = -5;
inline constexpr int Ww_After2Count_x = 45;
inline constexpr int Ww_After4Count_x = 78;
inline constexpr int Ww_After5Count_x = 94;

// Page 1.
inline constexpr int Ww_MainTab_label_y = 40;
inline constexpr int Ww_MainTab_Text_x = 100;
inline constexpr int Ww_MainTab_Text_width = 106;
inline constexpr int label_y_Main_Content = 90;
inline constexpr int Ww_MainTab_PathUp_x = 155;
inline constexpr int Ww_MainTab_Atten_x_add = 170;
inline constexpr int Ww_MainTab_Mark_x = 623;
// Treeview heights are counted in rows, not pixels, so the space they take also depends on the row
// height of the style.
inline constexpr int Ww_MainTab_Treeview_height = 19;
inline constexpr int Ww_MainTab_ContentC1_width = 175;

// Page 2.
inline constexpr int Ww_DBTab_Button_Scan_x = 584;
inline constexpr int Ww_DBTab_Button_Scan_width = 22;
inline constexpr int Ww_DBTab_Button_Reload_x = -100;
inline constexpr int Ww_DBTab_Button_Reload_width = 12;
inline constexpr int Ww_DBTab_Button_Cancel_x = 179;
inline constexpr int Ww_DBTab_Button_CleanPathStatCache_x = 281;
inline constexpr int Ww_DBTab_Treeview_height = 23;

// Page 3.
inline constexpr int Ww_CleanTab_Text_Fontsize = 10;
inline constexpr int Ww_CleanTab_MasRel_y = 73;
inline constexpr int Ww_CleanTab_MasRel_height = 5;
inline constexpr int Ww_CleanTab_MasterC5 = 165;
inline constexpr int Ww_CleanTab_RelatC5 = 250;
inline constexpr int Ww_CleanTab_Pathup_x = 238;
inline constexpr int Ww_CleanTab_Home_x_add = 34;
inline constexpr int Ww_CleanTab_Mas_Open_x_add = 127;
// Offsets from this x: 460 + 310 = 770 and 460 + 420 = 880.
inline constexpr int Ww_CleanTab_Rel_x = 460;
inline constexpr int Ww_CleanTab_Rel_switch_x_add = 310;
inline constexpr int Ww_CleanTab_Rel_Open_x_add = 420;
inline constexpr int Ww_CleanTab_filelist_y = 250;
inline constexpr int Ww_CleanTab_TV_Filelist_height = 11;
inline constexpr int Ww_CleanTab_File_C2 = 792;
inline constexpr int Ww_CleanTab_File_Atten_x_add = 160;
// Built at run time, unlike the constexpr values around it, so static initialisers in other source
// files should not depend on it.
inline const std::string Ww_CleanTab_Label_Atten_text = "*按住Ctrl可多选*";
// The offsets below count from here, from 340 + 75 = 415 up to 340 + 540 = 880. A wider caption or
// button needs the later offsets moved too.
inline constexpr int Ww_CleanTab_File_Button_x = 340;
inline constexpr int Ww_CleanTab_File_Button_Inv_x_add = 75;
inline constexpr int Ww_CleanTab_File_Button_Mas_x_add = 124;
inline constexpr int Ww_CleanTab_File_Button_NoM_x_add = 217;
inline constexpr int Ww_CleanTab_File_Button_Rel_x_add = 320;
inline constexpr int Ww_CleanTab_File_Button_Arc_x_add = 448;
inline constexpr int Ww_CleanTab_File_Button_Del_x_add = 540;
inline constexpr int Ww_CleanTab_Button_All_width = 9;
inline constexpr int Ww_CleanTab_Button_Inv_width = 5;

// Pages 4, 5 and 6.
inline constexpr int Ww_LogTab_height = 23;
inline constexpr int Ww_ConfTab_FrameConf_height = 290;
inline constexpr int Ww_ConfTab_label_x = 130;
inline constexpr int Ww_ConfTab_Label_Font_Size = 11;
inline constexpr int Ww_ConfTab_Button_width = 15;
inline constexpr int Ww_ConfTab_Text_width = 12;
inline constexpr int Ww_ConfTab_Text_x_add = 0;
inline constexpr int Ww_ConfTab_Text_Font_Size = 12;
inline constexpr int Ww_ConfTab_OrigFilesize_x = 285;
inline constexpr int Ww_ConfTab_QuickSet_x_add = 160;
inline constexpr int Ww_ConfTab_QuickSet_Button_width = 5;
inline constexpr int label_x_Conf_Quickset_step = 50;
inline constexpr int Ww_ConfTab_NewDir_x_add = 120;
inline constexpr int Ww_ConfTab_paypal_width = 25;
inline constexpr int Ww_Frame_About_fontsize = 11;

// Fonts: the first installed of the families below is chosen at start-up
// (the Windows font first); Tk falls back per glyph where one lacks a glyph.
struct Fonts {
  // The three families are replaced together by Fn_Fonts_Choose and keep this name when no
  // candidate is installed.
  std::string Font_Label = "宋体";
  std::string Font_TreeView_Title = "宋体";
  std::string Font_TreeView = "宋体";
  // The paddings set in MainWindow_Build are tuned to this theme; another one can change the tab
  // row's height.
  std::string os_theme = "clam";
};
// Choose the fonts before building the window and status bar, which copy the names into styles and
// labels; later changes here do not reach them.
extern Fonts fonts;
