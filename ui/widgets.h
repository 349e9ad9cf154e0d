// Small builders shared by the page steps: the label font and placed labels
// and buttons, each call one Tcl_Obj per word.
#pragma once

#include <string>

#include "ui/tk/tk.h"

// The font (Font_Label, size) of every label, caption and text box.
tk::Obj label_font(int size);

// "ttk::label PATH OPTIONS..." placed at (x, y), anchor nw.
void make_label(const std::string& path, const tk::Words& options, int x, int y);

// "ttk::button PATH OPTIONS... -command COMMAND" placed at (x, y), anchor nw.
void make_button(const std::string& path, const tk::Words& options, const std::string& command, int x, int y);
