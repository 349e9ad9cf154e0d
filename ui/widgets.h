// Small builders shared by the page steps: the label font and placed labels
// and buttons, each call one Tcl_Obj per word.
#pragma once

#include <string>

#include "ui/tk/tk.h"

namespace ui {

// The font (font_label, size) of every label, caption and text box.
tk::Obj caption_font(int size);

// "ttk::label PATH OPTIONS..." placed at (x, y), anchor nw.
void make_label(const std::string& path, const tk::Words& options, int x, int y);

// "ttk::button PATH OPTIONS... -command COMMAND" placed at (x, y), anchor nw.
void make_button(const std::string& path, const tk::Words& options, const std::string& command, int x, int y);

// Gives every button, label and radio button below `parent` whose caption
// needs more room than its fixed width in characters that width as a
// minimum instead, so the caption shows whole (fonts other than the one the
// layout was drawn for are wider). Captions that fit stay as they are.
void fit_fixed_width_captions(const std::string& parent);

// The largest size, from `size` down, at which label `path` (in the label
// font) is no taller than `height` pixels; the label is left in that font.
void fit_label_height(const std::string& path, int size, int height);

}  // namespace ui
