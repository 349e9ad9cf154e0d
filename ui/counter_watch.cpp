// The window polls the run counter's fetches from its event loop, so that
// the first-run marker is written on the window's thread and nothing waits.
#include "ui/counter_watch.h"

#include "store/counter.h"
#include "store/store.h"
#include "ui/tk/tk.h"

namespace ui {

namespace {

constexpr int kPollMs = 100;
bool scheduled = false;

void poll() {
  scheduled = false;
  // A test that ended its start-up leaves no connection and no window.
  if (!tk::initialised() || !store.conn) return;
  if (Fn_Counter_Poll(*store.conn)) {
    scheduled = true;
    tk::after(kPollMs, poll);
  }
}

}  // namespace

void install_counter_watch() {
  scheduled = false;
  Fn_Counter_Set_Watcher([] {
    if (scheduled || !tk::initialised()) return;
    scheduled = true;
    tk::after(kPollMs, poll);
  });
}

}  // namespace ui
