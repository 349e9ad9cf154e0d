// Builds the root window, the style, the notebook and the status bar.
#include "ui/main_window.h"

#include <cstdio>

#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/layout.h"

MainWindow main_window;

std::string Fn_Align_Str(int screenwidth, int screenheight) {
  // Halved as real numbers, then cut toward zero (not rounded, not floored):
  // an 800 pixel wide screen gives -92, written after the plus sign.
  int x = static_cast<int>((screenwidth - width) / 2.0);
  int y = static_cast<int>((screenheight - height) / 2.0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%dx%d+%d+%d", width, height, x, y);
  return buf;
}

void Fn_Fonts_Choose() {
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
        fonts.Font_Label = fonts.Font_TreeView_Title = fonts.Font_TreeView = c;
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
}  // namespace

void MainWindow_Build() {
  tk::call({"wm", "title", RootWindow, "岚舟重复文件清理软件"});
  main_window.screenwidth = static_cast<int>(tk::call({"winfo", "screenwidth", RootWindow}).integer());
  main_window.screenheight = static_cast<int>(tk::call({"winfo", "screenheight", RootWindow}).integer());
  main_window.alignstr = Fn_Align_Str(main_window.screenwidth, main_window.screenheight);
  tk::call({"wm", "geometry", RootWindow, main_window.alignstr});
  tk::call({"wm", "resizable", RootWindow, 0, 0});

  tk::call({"ttk::style", "theme", "use", fonts.os_theme});
  // The clam theme pads a button's caption by 5 pixels on every side, more
  // than the Windows theme the layout was made for leaves. With that padding
  // the captions of buttons placed side by side run into each other, and a
  // button placed 5 pixels above its caption row reaches into the list below.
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
  tk::call({"ttk::style", "configure", "Treeview.Heading", "-font",
            tk::Obj(tk::Words{fonts.Font_TreeView_Title, Ww_Treeview_Font_size, "bold"})});
  tk::call({"ttk::style", "configure", "Treeview", "-font",
            tk::Obj(tk::Words{fonts.Font_TreeView, Ww_Treeview_Font_size})});

  // The notebook's size is fixed, not taken from the window's.
  tk::call({"ttk::notebook", MainNoteBook, "-width", Ww_NoteBook_width, "-height", Ww_NoteBook_height});
  const Page pages[] = {
      {MainTab, "  1、目录选取  "},   {DBTab, "  2、文件扫描  "},
      {CleanTab, "  3、重复处理  "},  {LogTab, "  4、操作记录  "},
      {ConfTab, "  5、软件设置、捐助  "}, {AboutTab, "  软件信息 和 使用简介  "},
  };
  for (auto& p : pages) {
    tk::call({"ttk::frame", p.frame, "-borderwidth", 1, "-relief", "sunken"});
    tk::call({MainNoteBook, "add", p.frame, "-text", p.tab_text});
  }
  tk::call({"pack", MainNoteBook});
}

void StatusBar_Build() {
  tk::set_var(label_Status_BarVar, "就绪");
  tk::call({"ttk::frame", frame_Status, "-width", Ww_Frame_Status_width, "-height", 32, "-relief", "groove",
            "-borderwidth", 1});
  tk::place(frame_Status, 1, Ww_Frame_Status_y);
  tk::Obj font(tk::Words{fonts.Font_Label, Ww_Status_Text_Size});
  tk::call({"ttk::label", label_Status_Bar_title, "-text", "状态：", "-font", font});
  tk::place(label_Status_Bar_title, Ww_Frame_Status_Label_x, Ww_Frame_Status_info_y);
  tk::call({"ttk::label", label_Status_Bar, "-textvariable", label_Status_BarVar, "-font", font});
  tk::place(label_Status_Bar, Ww_Frame_Status_Text_x, Ww_Frame_Status_info_y);
}
