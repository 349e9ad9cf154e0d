// Page 3's state, and its commands and bindings from one table.
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/pages/page_table.h"
#include "ui/pages/pages.h"

Page3State page3;

void Page3_State_Reset() { page3 = Page3State{}; }

void Page3_Register() {
  auto master = [] {
    return page3.treeview_Master_Selected_Path == Page3_Home_Main ? std::string() : page3.treeview_Master_Selected_Path;
  };
  auto current = [] {
    return page3.Clean_CurrentPath_value == Page3_Home_Text ? std::string() : page3.Clean_CurrentPath_value;
  };
  auto related = [] { return page3.treeview_Relative_Selected_Path; };
  Fn_Page_Register({
      {"", "", "treeview_clean_MasterPath_GoHome", "返回主列表", plain(treeview_clean_MasterPath_GoHome)},
      {treeview_Clean_MasterPath, "<<TreeviewSelect>>", "treeview_Clean_Master_Selected", "选择目录",
       plain(treeview_Clean_Master_Selected), current},
      {treeview_Clean_MasterPath, "<Double-1>", "treeview_Master_Double1", "进入目录", plain(treeview_Master_Double1),
       master},
      {treeview_Clean_MasterPath, "<Return>", "treeview_Master_Double1", "进入目录", plain(treeview_Master_Double1),
       master},
      {"", "", "button_Clean_PathUp_command", "返回上级目录", plain(button_Clean_PathUp_command), current},
      {treeview_Clean_MasterPath, "<Left>", "button_Clean_PathUp_command_bind", "返回上级目录",
       plain(button_Clean_PathUp_command_bind), current},
      {treeview_Clean_MasterPath, "<BackSpace>", "button_Clean_PathUp_command_bind", "返回上级目录",
       plain(button_Clean_PathUp_command_bind), current},
      {"", "", "button_Clean_Master_OpenDir_click", "打开目录", plain(button_Clean_Master_OpenDir_click), master},
      {treeview_Clean_RelativePath, "<<TreeviewSelect>>", "treeview_Relative_Selected", "选择关联目录",
       plain(treeview_Relative_Selected), master},
      {"", "", "button_Clean_Relative_be_Master_click", "切换为主目录", plain(button_Clean_Relative_be_Master_click),
       related},
      {"", "", "button_Clean_Relative_OpenDir_click", "打开目录", plain(button_Clean_Relative_OpenDir_click), related},
      {"", "", "tv_Clean_File_Select_None", "选择文件", plain(tv_Clean_File_Select_None)},
      {"", "", "tv_Clean_File_Select_Toggle", "选择文件", plain(tv_Clean_File_Select_Toggle)},
      {"", "", "tv_Clean_File_Select_Master", "选择文件", plain(tv_Clean_File_Select_Master)},
      {"", "", "tv_Clean_File_Select_NotMaster", "选择文件", plain(tv_Clean_File_Select_NotMaster)},
      {"", "", "tv_Clean_File_Select_Relative", "选择文件", plain(tv_Clean_File_Select_Relative)},
      // A delete or an archive run works on the files of the main folder.
      {"", "", "Fn_Clean_File_Move", "归档", plain(Fn_Clean_File_Move), master},
      {"", "", "Fn_Clean_File_Remove", "删除", plain(Fn_Clean_File_Remove), master},
  });
}
