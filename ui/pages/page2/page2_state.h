// Module-level state of page 2 and its scan button, kept together so that a
// test can start from a fresh state (scan_state = ScanState{}).
#pragma once

#include <string>

struct ScanState {
  std::string scan_status;                // "" while no scan runs, "B" while one runs
  std::string tv_DB_Selected_Path_Value;  // folder key last selected on page 2
  bool unmark_running = false;            // an un-marking is between its first and last step
};

extern ScanState scan_state;
