// Widget states and the scope that disables widgets while an operation runs.
#include "ui/widget_state.h"

#include <exception>

#include "ui/tk/tk.h"

namespace ui {

const char* state_name(WidgetState state) { return state == WidgetState::normal ? "normal" : "disabled"; }

void set_state(const std::string& widget, WidgetState state) { tk::set_state(widget, state_name(state)); }

DisabledWidgets::DisabledWidgets(std::vector<std::string> widgets) : widgets_(std::move(widgets)) {
  for (const std::string& w : widgets_) set_state(w, WidgetState::disabled);
}

DisabledWidgets::~DisabledWidgets() {
  for (const std::string& w : widgets_) {
    try {
      set_state(w, WidgetState::normal);
    } catch (const std::exception&) {
    }
  }
}

void DisabledWidgets::enable_now() {
  // One that cannot be enabled stops here with its failure; those after it
  // are still enabled at the end of the scope.
  while (!widgets_.empty()) {
    const std::string w = widgets_.front();
    widgets_.erase(widgets_.begin());
    set_state(w, WidgetState::normal);
  }
}

void DisabledWidgets::keep_disabled() { widgets_.clear(); }

}  // namespace ui
