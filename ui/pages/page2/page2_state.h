// Module-level state of page 2 and its scan button, kept together so that a
// test can start from a fresh state (page2 = Page2State{}).
#pragma once

#include <string>

namespace ui {

struct Page2State {
  bool scan_running = false;    // a scan is between its start and its end
  std::string selected_path;    // folder key last selected on page 2
  bool unmark_running = false;  // an un-marking is between its first and last step
};

extern Page2State page2;

}  // namespace ui
