// The one way a page creates its Tcl commands and its bindings: a table of
// (widget, event, command, handler) rows, registered when the page's widgets
// exist. Each row also gives the words that name the operation when its
// handler fails and, where it has one, the folder or file it works on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/tk/tk.h"

namespace ui {

struct PageEntry {
  std::string widget;     // "" for a command that a widget names in its -command
  std::string event;      // the bound event, "" with no widget
  std::string command;    // the Tcl command's name, part of the window's outside interface
  std::string operation;  // the operation's words in a failure's status text and log entry
  tk::Handler handler;
  // The folder or file the handler works on, read before it runs; none
  // when empty.
  std::function<std::string()> subject = {};
  bool pass_widget = false;  // the binding passes the event's widget (%W)
};

// A handler that takes no words (a bound event's handler ignores the event).
inline tk::Handler plain(void (*fn)()) {
  return [fn](const tk::Words&) { fn(); };
}

// Creates each row's command (once per name) and, for a row with a widget,
// its binding; records the operation words with the failure sink.
void register_page_table(const std::vector<PageEntry>& table);

}  // namespace ui
