// Shared builders of the page steps.
#include "ui/widgets.h"

#include "ui/layout.h"

tk::Obj label_font(int size) { return tk::Obj(tk::Words{fonts.Font_Label, size}); }

void make_label(const std::string& path, const tk::Words& options, int x, int y) {
  tk::Words w{"ttk::label", path};
  w.insert(w.end(), options.begin(), options.end());
  tk::call(w);
  tk::place(path, x, y);
}

void make_button(const std::string& path, const tk::Words& options, const std::string& command, int x, int y) {
  tk::Words w{"ttk::button", path};
  w.insert(w.end(), options.begin(), options.end());
  w.insert(w.end(), {"-command", command});
  tk::call(w);
  tk::place(path, x, y);
}
