// Module-level state of the scan and of page 2, kept together so that a test
// can start from a fresh state (scan_state = ScanState{}).
#pragma once

#include <string>
#include <vector>

struct ScanState {
  std::string scan_status;                // "" while no scan runs, "B" while one runs
  std::string status_msg;                 // prefix of every status text of a scan
  std::string tv_DB_Selected_Path_Value;  // folder key last selected on page 2
  std::vector<std::string> scandir_list;  // the walk's paths, in walk order
  bool unmark_running = false;            // an un-marking is between its first and last step
};

extern ScanState scan_state;
