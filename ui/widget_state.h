// The two states a button or text box of the window is switched between, and
// a scope that keeps a set of them disabled while an operation runs.
#pragma once

#include <string>
#include <vector>

namespace ui {

enum class WidgetState { normal, disabled };

// Tk's word for the state ("normal", "disabled").
const char* state_name(WidgetState state);

inline WidgetState enabled_if(bool enabled) { return enabled ? WidgetState::normal : WidgetState::disabled; }

void set_state(const std::string& widget, WidgetState state);

// Disables its widgets when made and enables them again on every way out of
// the scope, also when the operation fails (then quietly: a second failure
// must not hide the first). The normal way out may enable them at a point of
// its choosing, or leave them disabled.
class DisabledWidgets {
 public:
  explicit DisabledWidgets(std::vector<std::string> widgets);
  ~DisabledWidgets();
  DisabledWidgets(const DisabledWidgets&) = delete;
  DisabledWidgets& operator=(const DisabledWidgets&) = delete;

  void enable_now();     // enables them here, and no more at the end
  void keep_disabled();  // the end leaves them as they are

 private:
  std::vector<std::string> widgets_;
};

}  // namespace ui
