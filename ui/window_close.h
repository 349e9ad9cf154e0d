// Closing the main window ends the program, also in the middle of a long
// operation: the close asks the operation to stop at its next commit point
// and hides the window at once; the event loop then ends (see
// store/stop_request.h).
#pragma once

namespace ui {

// Makes the close button of the window's frame ask for the stop, and a
// destruction of the main window by any other way ask for it too.
void install_window_close();

// Destroys the main window when it still exists (after the event loop).
void destroy_main_window();

}  // namespace ui
