// Page 3 ("  3、重复处理  "): the upper half (current folder, main-folder tree,
// related folders) and the lower half (duplicate file list and its buttons).
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/list_frame.h"
#include "ui/pages/pages.h"

// The list frames keep geometry propagation on, so these sizes do not
// limit them; they are the frames' own options all the same.
static void frame_options(const std::string& frame, int w, int h) {
  // Tk reads these plain numbers as pixels.
  tk::configure(frame, {"-width", w, "-height", h, "-relief", "sunken", "-borderwidth", 1});
}

// Builds the upper half and must run before Page3_Files_Build, which ends by registering the
// events of the two trees created here.
void Page3_Folders_Build() {
  // Replaces the state before any widget exists, so selected paths and kept rows of an earlier
  // build do not carry over to the new page.
  Page3_State_Reset();

  make_label(label_Clean_CurrentPath, {"-text", "当前目录：", "-font", label_font(Font_Label_Size)}, 10, 10);
  // A disabled Tk text ignores inserts and deletes from code as well as from the keyboard, so its
  // content is changed through tk::text_replace. The width counts characters and the height counts
  // lines.
  tk::call({"text", text_Clean_CurrentPath, "-font", label_font(Ww_CleanTab_Text_Fontsize), "-width", 136, "-height", 2,
            "-state", "disabled"});
  // The offset label_y_tv puts the widget below its caption at 10; both folder lists and the file
  // list use the same offset.
  tk::place(text_Clean_CurrentPath, 10, 10 + label_y_tv);
  // The count stays blank until a reload writes it.
  tk::set_var(label_Clean_Master_Path_Count, "");
  make_label(label_Clean_MasterPath, {"-text", "主操作目录：", "-font", label_font(Font_Label_Size)}, 10, Ww_CleanTab_MasRel_y);
  // Two names that differ by one underscore: label_Clean_MasterPath_Count is the widget,
  // label_Clean_Master_Path_Count the Tcl variable it shows. A reload sets the variable and the
  // label follows.
  make_label(label_Clean_MasterPath_Count, {"-textvariable", label_Clean_Master_Path_Count, "-font", label_font(10)},
        10 + Ww_After5Count_x, Ww_CleanTab_MasRel_y + label_y_number);

  // The mode "browse" allows one selected row, which is why the handlers read just the first item
  // of the selection. The column order must match the values inserted by the reload, since
  // selected_fifth takes the folder from c5.
  make_list_frame(frame_cleantab_cleanmaster, 10, Ww_CleanTab_MasRel_y + label_y_tv, treeview_Clean_MasterPath,
                  Ww_CleanTab_MasRel_height, "browse",
                  {{"c1", "目录容量", 70, "e"},
                   {"c2", "▼重复容量", 75, "e"},
                   {"c3", "重复项", 55, "e"},
                   {"c4", "子目录", 55, "e"},
                   {"c5", "目录", Ww_CleanTab_MasterC5, "w"}},
                  tvcleanmaster_VScroll1, tvcleanmaster_HScroll1);
  frame_options(frame_cleantab_cleanmaster, 400, 100);

  // Shared by the buttons of both folder lists, which start at the same height.
  const int button_y = Ww_CleanTab_MasRel_y + label_y_button;
  // The command is given by name, and the same spelling has to appear in the table of
  // Page3_Register. The button starts disabled and is turned on when a folder view is loaded.
  make_button(button_Clean_PathUp, {"-text", "↑..", "-width", 3, "-state", "disabled"}, "button_Clean_PathUp_command",
         Ww_CleanTab_Pathup_x, button_y);
  make_button(button_Clean_Master_Home, {"-text", "回主列表", "-state", "disabled"}, "treeview_clean_MasterPath_GoHome",
         Ww_CleanTab_Pathup_x + Ww_CleanTab_Home_x_add, button_y);
  // Stays disabled until a row is selected; treeview_Clean_Master_Selected switches it with the
  // selection.
  make_button(button_Clean_Master_OpenDir, {"-text", "打开所选目录", "-state", "disabled"},
         "button_Clean_Master_OpenDir_click", Ww_CleanTab_Pathup_x + Ww_CleanTab_Mas_Open_x_add, button_y);

  make_label(label_Clean_RelativePath, {"-text", "相关目录：", "-font", label_font(Font_Label_Size)}, Ww_CleanTab_Rel_x,
        Ww_CleanTab_MasRel_y);
  tk::set_var(label_Clean_RelativePath_Count_Value, "");
  make_label(label_Clean_RelativePath_Count, {"-textvariable", label_Clean_RelativePath_Count_Value, "-font", label_font(10)},
        Ww_CleanTab_Rel_x + Ww_After4Count_x, Ww_CleanTab_MasRel_y + label_y_number);

  // Here c5 is stored as the related path just as it stands, whereas the main tree puts the
  // current folder in front of it. Column order again has to match the fill,
  // treeview_Clean_RelativePath_Fill.
  make_list_frame(frame_cleantab_cleanrelative, Ww_CleanTab_Rel_x, Ww_CleanTab_MasRel_y + label_y_tv,
                  treeview_Clean_RelativePath, Ww_CleanTab_MasRel_height, "browse",
                  {{"c1", "目录容量", 70, "e"},
                   {"c2", "▼重复容量", 75, "e"},
                   {"c3", "占比", 40, "e"},
                   {"c4", "重复项", 50, "e"},
                   {"c5", "目录", Ww_CleanTab_RelatC5, "w"}},
                  tvcleanRelative_VScroll1, tvcleanRelative_HScroll1);
  frame_options(frame_cleantab_cleanrelative, 600, 300);

  // This button and the next one act on a chosen related row; treeview_Relative_Selected switches
  // them together.
  make_button(button_Clean_Relative_be_Master, {"-text", "切换为主操作目录", "-state", "disabled"},
         "button_Clean_Relative_be_Master_click", Ww_CleanTab_Rel_x + Ww_CleanTab_Rel_switch_x_add, button_y);
  make_button(button_Clean_Relative_OpenDir, {"-text", "打开所选目录", "-state", "disabled"},
         "button_Clean_Relative_OpenDir_click", Ww_CleanTab_Rel_x + Ww_CleanTab_Rel_Open_x_add, button_y);

}

// Builds the lower half. It comes second, because its last step registers handlers for widgets of
// both halves.
void Page3_Files_Build() {
  make_label(label_Clean_File, {"-text", "文件清单：", "-font", label_font(12)}, 10, Ww_CleanTab_filelist_y);
  make_label(label_Clean_File_Atten, {"-text", Ww_CleanTab_Label_Atten_text, "-font", label_font(12)},
        10 + Ww_CleanTab_File_Atten_x_add, Ww_CleanTab_filelist_y);
  // Blank until the first file query or the home view writes a count.
  tk::set_var(label_Clean_File_CountVar, "");
  make_label(label_Clean_File_Count, {"-textvariable", label_Clean_File_CountVar, "-font", label_font(10)}, 10 + Ww_After4Count_x,
        Ww_CleanTab_filelist_y + label_y_number);

  // The only list with extended selection: Ctrl-click and Shift-click.
  make_list_frame(frame_cleantab_File, 10, Ww_CleanTab_filelist_y + label_y_tv, treeview_Clean_File,
                  Ww_CleanTab_TV_Filelist_height, "extended",
                  {{"c1", "▼容量-校验码", 143, "e"}, {"c2", "文件", Ww_CleanTab_File_C2, "w"}}, tvcleanFile_VScroll1,
                  tvcleanFile_HScroll1);
  frame_options(frame_cleantab_File, 600, 320);

  // The seven buttons share one row: x is the place of the first, and the others add their own
  // offset to it, so changing x moves the whole row.
  const int x = Ww_CleanTab_File_Button_x;
  const int y = Ww_CleanTab_filelist_y + label_y_button;
  // The five selection buttons need no disabled state, since the selector returns without a change
  // when the list has no rows.
  make_button(button_Clean_File_Select_None, {"-text", "全部不选", "-width", Ww_CleanTab_Button_All_width},
         "tv_Clean_File_Select_None", x, y);
  make_button(button_Clean_File_Select_Toggle, {"-text", "反选", "-width", Ww_CleanTab_Button_Inv_width},
         "tv_Clean_File_Select_Toggle", x + Ww_CleanTab_File_Button_Inv_x_add, y);
  make_button(button_Clean_File_Select_Master, {"-text", "选主目录文件"}, "tv_Clean_File_Select_Master",
         x + Ww_CleanTab_File_Button_Mas_x_add, y);
  make_button(button_Clean_File_Select_NotMaster, {"-text", "选非主目录文件"}, "tv_Clean_File_Select_NotMaster",
         x + Ww_CleanTab_File_Button_NoM_x_add, y);
  make_button(button_Clean_File_Select_Relative, {"-text", "选相关目录文件"}, "tv_Clean_File_Select_Relative",
         x + Ww_CleanTab_File_Button_Rel_x_add, y);
  make_button(button_Clean_File_Move2Purge, {"-text", "归档已选"}, "Fn_Clean_File_Move", x + Ww_CleanTab_File_Button_Arc_x_add, y);
  make_button(button_Clean_File_Remove, {"-text", "❌删除已选"}, "Fn_Clean_File_Remove", x + Ww_CleanTab_File_Button_Del_x_add, y);

  // Both halves of the page exist now.
  Page3_Register();
}
