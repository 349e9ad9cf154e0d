// The frame of the user interface: the root window, the Ttk style with its
// fonts, the notebook with its six page frames, and the status bar.
#pragma once

#include <string>

namespace ui {

struct MainWindow {
  int screen_width = 0;  // screen size read from the root window
  int screen_height = 0;
  std::string geometry;  // geometry text of the root window
};

extern MainWindow main_window;

// The geometry text that centres the window on a screen of the given size:
// "%dx%d+%d+%d", the offsets halved as real numbers and cut toward zero.
std::string centred_geometry(int screen_width, int screen_height);

// On Windows keeps 宋体 and the system's default font. Elsewhere picks the
// first installed of the label font families (宋体 first) for every label
// and list of the window, and sizes the default font as on Windows.
void choose_fonts();

// Root window title, geometry and fixed size; style; notebook with the six
// page frames, packed.
void build_main_window();

// Status bar: status_var ("就绪"), status_frame and its two labels.
void build_status_bar();

}  // namespace ui
