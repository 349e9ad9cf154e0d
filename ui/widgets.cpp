// Shared builders of the page steps.
#include "ui/widgets.h"

#include "ui/layout.h"

namespace ui {

// Builds and places ttk labels and buttons, then adjusts them to the font in use. Each builder
// creates the widget before placing it, since a path must name an existing widget to be placed.
// The two fitting functions measure the size Tk requests, so they work on widgets that already
// exist.
tk::Obj caption_font(int size) { return tk::Obj(tk::Words{fonts.font_label, size}); }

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

void fit_fixed_width_captions(const std::string& parent) {
  for (auto& c : tk::call({"winfo", "children", parent}).elements()) {
    const std::string w = c.str();
    fit_fixed_width_captions(w);
    const std::string kind = tk::calls({"winfo", "class", w});
    if (kind != "TButton" && kind != "TLabel" && kind != "TRadiobutton") continue;
    const std::string width = tk::cget(w, "-width");
    if (width.empty() || width == "0" || width[0] == '-') continue;
    const long long fixed = tk::call({"winfo", "reqwidth", w}).integer();
    tk::configure(w, {"-width", 0});
    const long long natural = tk::call({"winfo", "reqwidth", w}).integer();
    // A negative ttk width is a minimum: at width 10, a caption requesting 90 pixels fixed but 120
    // natural gets "-10"; one needing 70 gets 10 back.
    tk::configure(w, {"-width", natural > fixed ? "-" + width : width});
  }
}

void fit_label_height(const std::string& path, int size, int height) {
  // Size 2 is the last one tried.
  for (; size > 1; --size) {
    tk::configure(path, {"-font", caption_font(size)});
    if (tk::call({"winfo", "reqheight", path}).integer() <= height) return;
  }
}

}  // namespace ui
