// Page 1's handlers as Tcl commands, each named as its handler, so that the
// widgets bind to them by name.
#include "scan/page1.h"
#include "ui/tk/tk.h"

void Page1_Create_Commands() {
  struct Entry {
    const char* name;
    void (*handler)();
  };
  // The event handlers take the event, which they do not read.
  static const Entry table[] = {
      {"radiobutton_click", radiobutton_click},
      {"Fn_wg_tv_Main_Path_Selected", Fn_wg_tv_Main_Path_Selected},
      {"Fn_wg_tv_Main_Path_Double1", Fn_wg_tv_Main_Path_Double1},
      {"Button_PathUp_command", Button_PathUp_command},
      {"tv_Content_Selected", tv_Content_Selected},
      {"tv_Content_Double1", tv_Content_Double1},
      {"Button_ContentMark_Click", Button_ContentMark_Click},
  };
  for (auto& e : table) {
    auto handler = e.handler;
    tk::create_command(e.name, [handler](const tk::Words&) { handler(); });
  }
}
