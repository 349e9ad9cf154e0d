// The one shape of every list: a Treeview (style "Treeview", show headings)
// in a Frame of its own, laid out with grid, with a vertical and a
// horizontal scroll bar linked both ways.
#pragma once

#include <string>
#include <vector>

namespace ui {

struct ListColumn {
  std::string id;                   // "c1" ...
  std::string heading;              // heading text
  int width;                        // pixels
  std::string anchor;               // cell anchor: "w", "e", "center"
  std::string heading_anchor = "";  // "" keeps the default (centred)
};

// Creates FRAME (placed at x, y on its parent) holding TREE and its two bars
// (TREE + "_VScroll1", TREE + "_HScroll1" unless names are given).
void make_list_frame(const std::string& frame, int x, int y, const std::string& tree, int rows,
                     const std::string& selectmode, const std::vector<ListColumn>& columns,
                     const std::string& vscroll = "", const std::string& hscroll = "");

}  // namespace ui
