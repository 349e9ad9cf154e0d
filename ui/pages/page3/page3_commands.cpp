// Page 3's state and the Tcl commands of its handlers.
#include "ui/pages/page3/page3.h"
#include "cleanup/page3_state.h"
#include "ui/tk/tk.h"

Page3State page3;

void Page3_State_Reset() { page3 = Page3State{}; }

void Page3_Register_Commands() {
  // Handlers of bound events take the event and ignore it.
  auto plain = [](void (*fn)()) { return [fn](const tk::Words&) { fn(); }; };
  const std::pair<const char*, void (*)()> commands[] = {
      {"treeview_clean_MasterPath_GoHome", treeview_clean_MasterPath_GoHome},
      {"treeview_Master_Double1", treeview_Master_Double1},
      {"treeview_Clean_Master_Selected", treeview_Clean_Master_Selected},
      {"button_Clean_PathUp_command", button_Clean_PathUp_command},
      {"button_Clean_PathUp_command_bind", button_Clean_PathUp_command_bind},
      {"button_Clean_Master_OpenDir_click", button_Clean_Master_OpenDir_click},
      {"treeview_Relative_Selected", treeview_Relative_Selected},
      {"button_Clean_Relative_be_Master_click", button_Clean_Relative_be_Master_click},
      {"button_Clean_Relative_OpenDir_click", button_Clean_Relative_OpenDir_click},
      {"tv_Clean_File_Select_None", tv_Clean_File_Select_None},
      {"tv_Clean_File_Select_Toggle", tv_Clean_File_Select_Toggle},
      {"tv_Clean_File_Select_Master", tv_Clean_File_Select_Master},
      {"tv_Clean_File_Select_NotMaster", tv_Clean_File_Select_NotMaster},
      {"tv_Clean_File_Select_Relative", tv_Clean_File_Select_Relative},
      {"Fn_Clean_File_Move", Fn_Clean_File_Move},
      {"Fn_Clean_File_Remove", Fn_Clean_File_Remove},
  };
  for (auto& [name, fn] : commands) tk::create_command(name, plain(fn));
}
