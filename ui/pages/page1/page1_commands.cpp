// Page 1's commands and bindings, from one table.
#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/pages/page_table.h"
#include "ui/pages/pages.h"

// Describes page 1's handlers as table rows for Fn_Page_Register. A row with a widget and an event
// is a tree binding; a row with both empty is a command that a button names in its -command, so
// that name must match the string used there.
void Page1_Register() {
  // These three read page1 when they are called, not when the table is built, so they give the
  // folder of that moment.
  auto selected = [] { return page1.tv_Content_Selected_Value; };
  auto current = [] { return page1.current_path; };
  auto content = [] { return page1.current_contentPath; };
  Fn_Page_Register({
      {"", "", "radiobutton_click", "选择驱动器", plain(radiobutton_click)},
      {wg_tv_Main_Path, "<<TreeviewSelect>>", "Fn_wg_tv_Main_Path_Selected", "选择目录",
       plain(Fn_wg_tv_Main_Path_Selected), current},
      {wg_tv_Main_Path, "<Double-1>", "Fn_wg_tv_Main_Path_Double1", "进入目录", plain(Fn_wg_tv_Main_Path_Double1),
       current},
      {"", "", "Button_PathUp_command", "返回上级目录", plain(Button_PathUp_command), current},
      {tv_Content, "<<TreeviewSelect>>", "tv_Content_Selected", "选择目录", plain(tv_Content_Selected), content},
      {tv_Content, "<Double-1>", "tv_Content_Double1", "进入目录", plain(tv_Content_Double1), content},
      {"", "", "Button_ContentMark_Click", "标记分析", plain(Button_ContentMark_Click), selected},
  });
}
