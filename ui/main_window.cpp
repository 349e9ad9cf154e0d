// Builds the root window, the style, the notebook and the status bar.
#include "ui/main_window.h"

#include <cstdio>

#include "platform/platform.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/layout.h"

namespace ui {

MainWindow main_window;

std::string centred_geometry(int screen_width, int screen_height) {
  // Halved as real numbers, then cut toward zero (not rounded, not floored):
  // an 800 pixel wide screen gives -92, written after the plus sign.
  int x = static_cast<int>((screen_width - window_width) / 2.0);
  int y = static_cast<int>((screen_height - window_height) / 2.0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%dx%d+%d+%d", window_width, window_height, x, y);
  return buf;
}

void choose_fonts() {
  // On Windows the layout's font and the system's default font are there.
  if constexpr (platform::kWindows) return;
  // Widgets without a font of their own (buttons, radio buttons, the tabs)
  // use the toolkit's default font. On Windows that is the 9-point system
  // font, drawn at its 96 dpi as 12 pixels. The layout places these widgets
  // at fixed pixel positions, so the default font gets those 12 pixels here
  // too, whatever resolution the X server reports; a larger one makes
  // captions overlap the next widget.
  tk::call({"font", "configure", "TkDefaultFont", "-size", -12});
  // Point sizes of the other fonts are drawn as on a 96 dpi Windows screen
  // (96 / 72 pixels a point), for the same reason: widths given in
  // characters of those fonts must fit the fixed pixel layout.
  tk::call({"tk", "scaling", 96.0 / 72.0});
  // The layout was drawn for the Song face 宋体 (about 16-pixel lines at 11
  // points). AR PL UMing is a Song (Ming) face of the same size; the sans
  // faces after it draw taller lines and are only the last resort.
  static const char* const candidates[] = {"宋体", "AR PL UMing CN", "WenQuanYi Micro Hei", "Noto Sans CJK SC"};
  std::vector<std::string> installed;
  for (auto& f : tk::call({"font", "families"}).elements()) installed.push_back(f.str());
  for (const char* c : candidates) {
    for (auto& f : installed) {
      if (f == c) {
        fonts.font_label = fonts.font_tree_view_title = fonts.font_tree_view = c;
        // The Windows default font has Chinese glyphs; a Latin default here
        // would make widths given in characters too narrow for Chinese
        // captions.
        tk::call({"font", "configure", "TkDefaultFont", "-family", c});
        return;
      }
    }
  }
  // None installed: keep the Windows name; Tk falls back per glyph.
}

namespace {
struct Page {
  const std::string& frame;
  const char* tab_text;
};

// The clam theme's paddings brought to those of the Windows theme the layout
// was made for.
void fit_clam_to_layout() {
  // clam pads a button's caption by 5 pixels on every side, more than the
  // Windows theme leaves. With that padding the captions of buttons placed
  // side by side run into each other, and a button placed 5 pixels above its
  // caption row reaches into the list below.
  tk::call({"ttk::style", "configure", "TButton", "-padding", tk::Obj(tk::Words{2, 1})});
  // clam pads a tab's caption by 2 pixels above and below (the selected
  // one 4 above), which makes its tab row 4 pixels taller than the Windows
  // one: the notebook would end below the top of the status bar, and the
  // bar would cover the pages' bottom rows. The selected tab keeps its
  // 2 pixels of lift over the others.
  tk::call({"ttk::style", "configure", "TNotebook.Tab", "-padding", tk::Obj(tk::Words{6, 0})});
  tk::call({"ttk::style", "map", "TNotebook.Tab", "-padding",
            tk::Obj(tk::Words{"selected", tk::Obj(tk::Words{6, 2, 6, 0})})});
  // The list columns have fixed pixel widths sized for the Windows heading;
  // clam's 3 pixels on either side of a heading cut the last glyph of the
  // headings that fill their column.
  tk::call({"ttk::style", "configure", "Treeview.Heading", "-padding", tk::Obj(tk::Words{1, 3})});
}

}  // namespace

void build_main_window() {
  tk::call({"wm", "title", root_window, "岚舟重复文件清理软件"});
  main_window.screen_width = static_cast<int>(tk::call({"winfo", "screenwidth", root_window}).integer());
  main_window.screen_height = static_cast<int>(tk::call({"winfo", "screenheight", root_window}).integer());
  main_window.geometry = centred_geometry(main_window.screen_width, main_window.screen_height);
  tk::call({"wm", "geometry", root_window, main_window.geometry});
  tk::call({"wm", "resizable", root_window, 0, 0});

  tk::call({"ttk::style", "theme", "use", fonts.os_theme});
  // The Windows theme is used as it is.
  if constexpr (!platform::kWindows) fit_clam_to_layout();
  tk::call({"ttk::style", "configure", "Treeview.Heading", "-font",
            tk::Obj(tk::Words{fonts.font_tree_view_title, list_font_size, "bold"})});
  tk::call({"ttk::style", "configure", "Treeview", "-font", tk::Obj(tk::Words{fonts.font_tree_view, list_font_size})});

  // The notebook's size is fixed, not taken from the window's.
  tk::call({"ttk::notebook", main_notebook, "-width", notebook_width, "-height", notebook_height});
  const Page pages[] = {
      {folder_tab, "  1、目录选取  "}, {scan_tab, "  2、文件扫描  "},           {cleanup_tab, "  3、重复处理  "},
      {log_tab, "  4、操作记录  "},    {settings_tab, "  5、软件设置、捐助  "}, {about_tab, "  软件信息 和 使用简介  "},
  };
  for (auto& p : pages) {
    tk::call({"ttk::frame", p.frame, "-borderwidth", 1, "-relief", "sunken"});
    tk::call({main_notebook, "add", p.frame, "-text", p.tab_text});
  }
  tk::call({"pack", main_notebook});
}

void build_status_bar() {
  tk::set_var(status_var, "就绪");
  tk::call(
      {"ttk::frame", status_frame, "-width", status_bar_width, "-height", 32, "-relief", "groove", "-borderwidth", 1});
  tk::place(status_frame, 1, status_bar_y);
  tk::Obj font(tk::Words{fonts.font_label, status_font_size});
  tk::call({"ttk::label", status_caption, "-text", "状态：", "-font", font});
  tk::place(status_caption, status_caption_x, status_bar_text_y);
  tk::call({"ttk::label", status_line, "-textvariable", status_var, "-font", font});
  tk::place(status_line, status_line_x, status_bar_text_y);
}

}  // namespace ui
