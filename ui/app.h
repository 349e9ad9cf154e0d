// Module-level state of start-up: the system, the paths it works out and the
// message of the first failed guarded step.
#pragma once

#include <string>

namespace ui {

struct App {
  std::string systemtype;         // the real system's name
  std::string program_dir;        // folder of the executable
  std::string user_file_path;     // real path of the home folder
  std::string velmora_file_path;  // data folder, no trailing separator
  std::string db_file;            // database file
  std::string donate_file;        // donation picture file
  std::string system_fail_msg;    // empty while start-up is sound
};

extern App app;

// Runs the start-up up to the ready window. Returns -1 when the window is ready for the
// event loop, or the exit code (1) when start-up stopped.
int start_up(int argc, char** argv);

// The whole program: start-up, then the event loop; the process exit code.
int twinsweep_main(int argc, char** argv);

}  // namespace ui
