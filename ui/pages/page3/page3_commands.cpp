// Page 3's state, and its commands and bindings from one table.
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/pages/page_table.h"
#include "ui/pages/pages.h"

// Declared in ui/pages/page3/page3_state.h, outside the ui namespace.
Page3State page3;

namespace ui {

void reset_page3_state() { page3 = Page3State{}; }

void register_page3() {
  auto master = [] { return page3.main_folder == home_main_key ? std::string() : page3.main_folder; };
  auto current = [] { return page3.current_folder_shown == home_text ? std::string() : page3.current_folder_shown; };
  auto related = [] { return page3.related_folder; };
  register_page_table({
      {"", "", "treeview_clean_MasterPath_GoHome", "返回主列表", plain(show_home_list)},
      {main_folder_view, "<<TreeviewSelect>>", "treeview_Clean_Master_Selected", "选择目录",
       plain(on_main_folder_select), current},
      {main_folder_view, "<Double-1>", "treeview_Master_Double1", "进入目录", plain(on_main_folder_enter), master},
      {main_folder_view, "<Return>", "treeview_Master_Double1", "进入目录", plain(on_main_folder_enter), master},
      {"", "", "button_Clean_PathUp_command", "返回上级目录", plain(on_main_folder_up_pressed), current},
      {main_folder_view, "<Left>", "button_Clean_PathUp_command_bind", "返回上级目录", plain(on_main_folder_up_key),
       current},
      {main_folder_view, "<BackSpace>", "button_Clean_PathUp_command_bind", "返回上级目录",
       plain(on_main_folder_up_key), current},
      {"", "", "button_Clean_Master_OpenDir_click", "打开目录", plain(on_main_folder_open_pressed), master},
      {related_view, "<<TreeviewSelect>>", "treeview_Relative_Selected", "选择关联目录", plain(on_related_select),
       master},
      {"", "", "button_Clean_Relative_be_Master_click", "切换为主目录", plain(on_related_to_main_pressed), related},
      {"", "", "button_Clean_Relative_OpenDir_click", "打开目录", plain(on_related_open_pressed), related},
      {"", "", "tv_Clean_File_Select_None", "选择文件", plain(on_select_none_pressed)},
      {"", "", "tv_Clean_File_Select_Toggle", "选择文件", plain(on_select_toggle_pressed)},
      {"", "", "tv_Clean_File_Select_Master", "选择文件", plain(on_select_main_pressed)},
      {"", "", "tv_Clean_File_Select_NotMaster", "选择文件", plain(on_select_not_main_pressed)},
      {"", "", "tv_Clean_File_Select_Relative", "选择文件", plain(on_select_related_pressed)},
      // A delete or an archive run works on the files of the main folder.
      {"", "", "Fn_Clean_File_Move", "归档", plain(on_archive_pressed), master},
      {"", "", "Fn_Clean_File_Remove", "删除", plain(on_delete_pressed), master},
  });
}

}  // namespace ui
