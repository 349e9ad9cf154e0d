// Page 1's commands and bindings, from one table.
#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/pages/page_table.h"
#include "ui/pages/pages.h"

namespace ui {

void register_page1() {
  auto selected = [] { return page1.selected_content_path; };
  auto current = [] { return page1.current_path; };
  auto content = [] { return page1.current_content_path; };
  register_page_table({
      {"", "", "radiobutton_click", "选择驱动器", plain(on_drive_chosen)},
      {folder_tree_view, "<<TreeviewSelect>>", "Fn_wg_tv_Main_Path_Selected", "选择目录", plain(on_folder_tree_select),
       current},
      {folder_tree_view, "<Double-1>", "Fn_wg_tv_Main_Path_Double1", "进入目录", plain(on_folder_tree_double_click),
       current},
      {"", "", "Button_PathUp_command", "返回上级目录", plain(on_folder_up_pressed), current},
      {content_view, "<<TreeviewSelect>>", "tv_Content_Selected", "选择目录", plain(on_content_select), content},
      {content_view, "<Double-1>", "tv_Content_Double1", "进入目录", plain(on_content_double_click), content},
      {"", "", "Button_ContentMark_Click", "标记分析", plain(on_mark_pressed), selected},
  });
}

}  // namespace ui
