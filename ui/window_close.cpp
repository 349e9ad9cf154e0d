// The main window's close: a stop request, then the end of the event loop.
#include "ui/window_close.h"

#include "store/stop_request.h"
#include "store/writer_guard.h"
#include "ui/failure_sink.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"

namespace ui {

void install_window_close() {
  set_failure_operation("Fn_Window_Close", "关闭窗口");
  set_failure_operation("Fn_Window_Destroyed", "关闭窗口");
  // Hidden, not destroyed: an operation that runs under this handler still
  // uses its widgets until it reaches its commit point. A box that a
  // handler waits on holds the grab and would be hidden with the window,
  // leaving its handler waiting for an answer nobody can give: the window
  // then stays until the box is answered.
  tk::create_command("Fn_Window_Close", [](const tk::Words&) {
    store::request_stop();
    if (tk::calls({"grab", "current"}).empty()) tk::call({"wm", "withdraw", root_window});
  });
  tk::call({"wm", "protocol", root_window, "WM_DELETE_WINDOW", "Fn_Window_Close"});
  // The main window destroyed in another way under a running operation
  // ends it the same way. Every widget of the window has "." among its
  // binding tags, so the handler sees each one go and acts on the main
  // window's end only.
  tk::create_command("Fn_Window_Destroyed", [](const tk::Words& args) {
    if (!args.empty() && args[0].str() == root_window && !store::WriterGuard::holder().empty()) store::request_stop();
  });
  tk::bind(root_window, "<Destroy>", "Fn_Window_Destroyed", true);
}

void destroy_main_window() {
  if (tk::call({"winfo", "exists", root_window}).integer() == 1) tk::call({"destroy", root_window});
}

}  // namespace ui
