// Builds a list frame: tree, scroll bars, grid.
#include "ui/list_frame.h"

#include "ui/tk/tk.h"

namespace ui {

// Issues Tk commands in dependency order: the frame comes before its children, and the tree before
// the columns and scroll bars that refer to it.
void make_list_frame(const std::string& frame, int x, int y, const std::string& tree, int rows,
                     const std::string& selectmode, const std::vector<ListColumn>& columns, const std::string& vscroll,
                     const std::string& hscroll) {
  // Height 50 does not limit the list: grid resizes the frame to fit its children.
  tk::call({"ttk::frame", frame, "-height", 50, "-relief", "sunken", "-borderwidth", 0});
  tk::place(frame, x, y);
  tk::Words ids;
  for (auto& c : columns) ids.emplace_back(c.id);
  tk::call({"ttk::treeview", tree, "-style", "Treeview", "-show", "headings", "-selectmode", selectmode, "-height",
            rows, "-columns", tk::Obj(ids)});
  for (auto& c : columns) {
    tk::call({tree, "column", c.id, "-width", c.width, "-anchor", c.anchor});
    // Tk rejects an empty anchor, so the option is left out.
    if (c.heading_anchor.empty()) tk::call({tree, "heading", c.id, "-text", c.heading});
    else tk::call({tree, "heading", c.id, "-text", c.heading, "-anchor", c.heading_anchor});
  }
  tk::call({"grid", tree, "-row", 0, "-column", 0, "-sticky", "nsew"});
  // The suffix adds no dot, so tree ".f.t" gets ".f.t_VScroll1", a sibling that grid can place
  // beside it.
  std::string v = vscroll.empty() ? tree + "_VScroll1" : vscroll;
  std::string h = hscroll.empty() ? tree + "_HScroll1" : hscroll;
  tk::call({"ttk::scrollbar", v, "-orient", "vertical", "-command", tk::Obj(tk::Words{tree, "yview"})});
  tk::call({"grid", v, "-row", 0, "-column", 1, "-sticky", "ns"});
  // Tk appends the visible fractions: 20 of 100 rows, at the top, sends "set 0.0 0.2".
  tk::call({tree, "configure", "-yscrollcommand", tk::Obj(tk::Words{v, "set"})});
  tk::call({"ttk::scrollbar", h, "-orient", "horizontal", "-command", tk::Obj(tk::Words{tree, "xview"})});
  tk::call({"grid", h, "-row", 1, "-column", 0, "-sticky", "ew"});
  tk::call({tree, "configure", "-xscrollcommand", tk::Obj(tk::Words{h, "set"})});
}

}  // namespace ui
