// The main window's close: a stop request, then the end of the event loop.
#include "ui/window_close.h"

#include "store/stop_request.h"
#include "store/writer_guard.h"
#include "ui/failure_sink.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"

void Fn_Window_Close_Install() {
  Fn_Failure_Operation_Set("Fn_Window_Close", "关闭窗口");
  Fn_Failure_Operation_Set("Fn_Window_Destroyed", "关闭窗口");
  // Hidden, not destroyed: an operation that runs under this handler still
  // uses its widgets until it reaches its commit point. A box that a
  // handler waits on holds the grab and would be hidden with the window,
  // leaving its handler waiting for an answer nobody can give: the window
  // then stays until the box is answered.
  tk::create_command("Fn_Window_Close", [](const tk::Words&) {
    store::request_stop();
    if (tk::calls({"grab", "current"}).empty()) tk::call({"wm", "withdraw", RootWindow});
  });
  tk::call({"wm", "protocol", RootWindow, "WM_DELETE_WINDOW", "Fn_Window_Close"});
  // The main window destroyed in another way under a running operation
  // ends it the same way. Every widget of the window has "." among its
  // binding tags, so the handler sees each one go and acts on the main
  // window's end only.
  tk::create_command("Fn_Window_Destroyed", [](const tk::Words& args) {
    if (!args.empty() && args[0].str() == RootWindow && !store::WriterGuard::holder().empty()) store::request_stop();
  });
  tk::bind(RootWindow, "<Destroy>", "Fn_Window_Destroyed", true);
}

void Fn_Window_Destroy() {
  if (tk::call({"winfo", "exists", RootWindow}).integer() == 1) tk::call({"destroy", RootWindow});
}
