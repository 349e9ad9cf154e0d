// The main window: geometry text, title, fixed size, style, notebook pages
// and the status bar.
#include <functional>

#include "ui/widget_names.h"
#include "tests/ui/app_fixture.h"
#include "ui/tk/tk.h"
#include "ui/layout.h"
#include "ui/failure_sink.h"
#include "ui/main_window.h"
#include "tests/support/wine.h"

using namespace ui;

TEST(AlignStr, CentresTheWindowCuttingHalvesTowardZero) {
  struct Case {
    int w, h;
    const char* expected;
  } cases[] = {
      {1920, 1080, "985x600+467+240"}, {1366, 768, "985x600+190+84"},  // 381 / 2 loses its half pixel
      {800, 600, "985x600+-92+0"},                                     // -92.5 is cut toward zero, after the plus sign
      {985, 600, "985x600+0+0"},       {984, 599, "985x600+0+0"},      // -0.5 cuts to 0, not -1
  };
  for (auto& c : cases) EXPECT_EQ(c.expected, centred_geometry(c.w, c.h)) << c.w << "x" << c.h;
}

class MainWindowTest : public AppTest {
 protected:
  std::string place_of(const std::string& w, const std::string& key) {
    auto info = tk::call({"place", "info", w}).elements();
    for (size_t i = 0; i + 1 < info.size(); i += 2)
      if (info[i].str() == key) return info[i + 1].str();
    return "?";
  }
};

TEST_F(MainWindowTest, RootWindowTitleGeometryAndFixedSize) {
  EXPECT_EQ("岚舟重复文件清理软件", tk::calls({"wm", "title", root_window}));
  int sw = static_cast<int>(tk::call({"winfo", "screenwidth", root_window}).integer());
  int sh = static_cast<int>(tk::call({"winfo", "screenheight", root_window}).integer());
  EXPECT_EQ(centred_geometry(sw, sh), main_window.geometry);
  pump();
  EXPECT_EQ(main_window.geometry, tk::calls({"wm", "geometry", root_window}));
  EXPECT_EQ("0 0", tk::calls({"wm", "resizable", root_window}));
  // Exactly four children, the status labels beside (not inside) their frame.
  auto children = tk::call({"winfo", "children", root_window}).elements();
  std::vector<std::string> names;
  for (auto& c : children) names.push_back(c.str());
  EXPECT_EQ((std::vector<std::string>{main_notebook, status_frame, status_caption, status_line}), names);
}

TEST_F(MainWindowTest, NotebookHasTheSixPagesInOrderWithTheirTabTexts) {
  EXPECT_EQ("985", tk::calls({main_notebook, "cget", "-width"}));
  EXPECT_EQ("545", tk::calls({main_notebook, "cget", "-height"}));
  const std::pair<std::string, std::string> pages[] = {
      {folder_tab, "  1、目录选取  "}, {scan_tab, "  2、文件扫描  "},           {cleanup_tab, "  3、重复处理  "},
      {log_tab, "  4、操作记录  "},    {settings_tab, "  5、软件设置、捐助  "}, {about_tab, "  软件信息 和 使用简介  "},
  };
  auto tabs = tk::call({main_notebook, "tabs"}).elements();
  ASSERT_EQ(6u, tabs.size());
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(pages[i].first, tabs[i].str());
    EXPECT_EQ(pages[i].second, tk::calls({main_notebook, "tab", tabs[i], "-text"}));
    EXPECT_EQ("sunken", tk::calls({tabs[i], "cget", "-relief"}));
  }
  EXPECT_EQ(folder_tab, tk::calls({main_notebook, "select"}));
}

TEST_F(MainWindowTest, StyleThemeAndListFonts) {
  EXPECT_EQ(fonts.os_theme, tk::calls({"ttk::style", "theme", "use"}));
  auto heading = tk::call({"ttk::style", "lookup", "Treeview.Heading", "-font"}).elements();
  ASSERT_EQ(3u, heading.size());
  EXPECT_EQ(fonts.font_tree_view_title, heading[0].str());
  EXPECT_EQ("10", heading[1].str());
  EXPECT_EQ("bold", heading[2].str());
  EXPECT_EQ(tk::Obj(tk::Words{fonts.font_tree_view, 10}).str(),
            tk::calls({"ttk::style", "lookup", "Treeview", "-font"}));
  // The family is one that is installed here (the first found of the list).
  auto families = tk::call({"font", "families"}).elements();
  bool installed = false;
  for (auto& f : families) installed = installed || f.str() == fonts.font_label;
  EXPECT_TRUE(installed) << fonts.font_label;
  // Buttons without a font of their own get the same family (under Wine the
  // mapped face answers for 宋体, see kWineFontReason).
  if (!under_wine()) {
    EXPECT_EQ(fonts.font_label, tk::calls({"font", "actual", "TkDefaultFont", "-family"}));
  }
}

TEST_F(MainWindowTest, StatusBarPlacesAndTexts) {
  EXPECT_EQ("1", place_of(status_frame, "-x"));
  EXPECT_EQ("568", place_of(status_frame, "-y"));
  EXPECT_EQ("984", tk::calls({status_frame, "cget", "-width"}));
  EXPECT_EQ("32", tk::calls({status_frame, "cget", "-height"}));
  EXPECT_EQ("groove", tk::calls({status_frame, "cget", "-relief"}));
  EXPECT_EQ("7", place_of(status_caption, "-x"));
  EXPECT_EQ("575", place_of(status_caption, "-y"));
  EXPECT_EQ("状态：", tk::calls({status_caption, "cget", "-text"}));
  EXPECT_EQ("47", place_of(status_line, "-x"));
  EXPECT_EQ("575", place_of(status_line, "-y"));
  EXPECT_EQ(status_var, tk::calls({status_line, "cget", "-textvariable"}));
  EXPECT_EQ("nw", place_of(status_line, "-anchor"));
}

// The positions are fixed pixels, so the theme's look decides whether a
// Chinese caption fits: on every page no button may run into another
// button, a caption or a list placed beside it, and no button, caption or
// list may reach past the right edge. (Text boxes are left out: their size
// follows the metrics of the installed Chinese font, not the theme.)
TEST_F(MainWindowTest, ButtonsFitBetweenTheirNeighboursOnEveryPage) {
  if (under_wine()) GTEST_SKIP() << kWineFontReason;
  struct Box {
    std::string name;
    int x, y, w, h;
  };
  auto geometry = [](const std::string& w) {
    auto n = [&](const char* what) { return static_cast<int>(tk::call({"winfo", what, w}).integer()); };
    return Box{w, n("x"), n("y"), n("width"), n("height")};
  };
  auto overlap = [](const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  // Every widget placed on a page or on a frame placed there.
  std::function<void(const std::string&, int)> check = [&](const std::string& parent, int right_edge) {
    std::vector<Box> placed;
    for (auto& s : tk::call({"place", "slaves", parent}).elements()) placed.push_back(geometry(s.str()));
    for (auto& b : placed) {
      const std::string kind = tk::calls({"winfo", "class", b.name});
      if (kind == "Text") continue;
      EXPECT_LE(b.x + b.w, right_edge) << b.name << " reaches past the edge of " << parent;
      if (kind == "TFrame") check(b.name, b.w);
      if (kind != "TButton") continue;
      for (auto& o : placed) {
        if (o.name == b.name || tk::calls({"winfo", "class", o.name}) == "Text") continue;
        EXPECT_FALSE(overlap(b, o)) << b.name << " runs into " << o.name;
      }
    }
  };
  for (auto& tab : tk::call({main_notebook, "tabs"}).elements()) {
    tk::call({main_notebook, "select", tab});
    pump();
    check(tab.str(), static_cast<int>(tk::call({"winfo", "width", tab}).integer()));
  }
}

// Every handler a widget or a binding can run names its operation in a
// failure: walks every widget's -command and every binding of the window.
TEST_F(AppTest, EveryHandlerOfTheWindowNamesItsOperation) {
  std::vector<std::string> handlers;
  std::function<void(const std::string&)> walk = [&](const std::string& w) {
    try {
      const std::string command = tk::cget(w, "-command");
      if (!command.empty() && command.find(' ') == std::string::npos) handlers.push_back(command);
    } catch (const tk::TkError&) {
      // a widget without -command
    }
    for (const auto& event : tk::call({"bind", w}).elements()) {
      std::string script = tk::calls({"bind", w, event});
      handlers.push_back(script.substr(0, script.find(' ')));
    }
    for (const auto& child : tk::call({"winfo", "children", w}).elements()) walk(child.str());
  };
  walk(root_window);
  ASSERT_GT(handlers.size(), 30u);
  for (const auto& h : handlers) EXPECT_NE("操作", failure_operation(h)) << h;
}
