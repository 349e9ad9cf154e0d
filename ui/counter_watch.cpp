// The window polls the run counter's fetches from its event loop, so that
// the first-run marker is written on the window's thread and nothing waits.
#include "ui/counter_watch.h"

#include "counter/counter.h"
#include "store/store.h"
#include "ui/tk/tk.h"

namespace ui {

namespace {

constexpr int kPollMs = 100;
bool scheduled = false;

void poll() {
  scheduled = false;
  // A test that ended its start-up leaves no connection and no window.
  if (!tk::initialised() || !store::state.conn) return;
  if (counter::poll(*store::state.conn)) {
    scheduled = true;
    tk::after(kPollMs, poll);
  }
}

}  // namespace

void install_counter_watch() {
  scheduled = false;
  counter::set_watcher([] {
    if (scheduled || !tk::initialised()) return;
    scheduled = true;
    tk::after(kPollMs, poll);
  });
}

}  // namespace ui
