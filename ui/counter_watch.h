// The window's side of the run counter: a timer that takes the outcome of the
// background fetches on the window's thread.
#pragma once

namespace ui {

// Makes every counter fetch that starts schedule the poll timer.
void install_counter_watch();

}  // namespace ui
