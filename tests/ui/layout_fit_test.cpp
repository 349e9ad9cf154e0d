// Every caption, heading and text fits its fixed place: on every page each
// widget lies inside its parent, gets at least the size it asks for, shows
// its whole caption in a fixed-width button or label, and every list column
// holds its heading. The notebook and status bar share the window without
// covering each other.
#include <functional>
#include <sstream>

#include "ui/widget_names.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/pages/page5/page5_widgets.h"
#include "tests/ui/app_fixture.h"
#include "ui/tk/tk.h"
#include "ui/layout.h"
#include "tests/support/wine.h"

using namespace ui;

namespace {

int number(const tk::Words& words) { return static_cast<int>(tk::call(words).integer()); }
int winfo(const std::string& what, const std::string& w) { return number({"winfo", what, w}); }

// What does not fit below `w` (a page, or a frame on one), one line each.
void misfits_below(const std::string& w, std::vector<std::string>& out) {
  const int pw = winfo("width", w), ph = winfo("height", w);
  for (auto& c : tk::call({"winfo", "children", w}).elements()) {
    const std::string child = c.str();
    if (winfo("ismapped", child) != 1) continue;
    const std::string kind = tk::calls({"winfo", "class", child});
    const int x = winfo("x", child), y = winfo("y", child), cw = winfo("width", child), ch = winfo("height", child);
    std::ostringstream where;
    where << child << " (" << kind << " " << cw << "x" << ch << "+" << x << "+" << y << " in " << pw << "x" << ph
          << ")";
    if (x < 0 || y < 0 || x + cw > pw || y + ch > ph) out.push_back(where.str() + " reaches out of " + w);
    if (winfo("reqwidth", child) > cw || winfo("reqheight", child) > ch)
      out.push_back(where.str() + " is cut: asks for " + std::to_string(winfo("reqwidth", child)) + "x" +
                    std::to_string(winfo("reqheight", child)));
    // A caption of fixed width in characters is cut when it needs more
    // room than that width gives: compare with the size it asks for freely.
    if ((kind == "TLabel" || kind == "TButton" || kind == "TRadiobutton") && tk::cget(child, "-image").empty()) {
      const std::string width = tk::cget(child, "-width");
      if (!width.empty() && width != "0") {
        tk::configure(child, {"-width", 0});
        const int natural = winfo("reqwidth", child);
        tk::configure(child, {"-width", width});
        if (natural > cw) out.push_back(where.str() + " cuts its caption, which needs " + std::to_string(natural));
      }
    }
    if (kind == "Treeview") {
      const std::string font = tk::calls({"ttk::style", "lookup", "Treeview.Heading", "-font"});
      auto pad = tk::call({"ttk::style", "lookup", "Treeview.Heading", "-padding"}).elements();
      const int pad_x = pad.empty() ? 0 : static_cast<int>(pad[0].integer()) * 2;
      // The heading's text sits inside its padding and a one-pixel border.
      for (auto& col : tk::call({child, "cget", "-columns"}).elements()) {
        const std::string text = tk::calls({child, "heading", col, "-text"});
        const int need = number({"font", "measure", font, text}) + pad_x + 2;
        const int have = number({child, "column", col, "-width"});
        if (need > have)
          out.push_back(child + " column " + col.str() + " heading \"" + text + "\" needs " + std::to_string(need) +
                        " of " + std::to_string(have));
      }
    }
    misfits_below(child, out);
  }
}

}  // namespace

class LayoutFitTest : public AppTest {
 protected:
  // Everything that does not fit, on every page in turn.
  std::vector<std::string> misfits() {
    std::vector<std::string> out;
    for (auto& tab : tk::call({main_notebook, "tabs"}).elements()) {
      tk::call({main_notebook, "select", tab});
      pump();
      misfits_below(tab.str(), out);
    }
    tk::call({main_notebook, "select", folder_tab});
    pump();
    return out;
  }
  static std::string lines(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += "\n  " + l;
    return s;
  }
};

TEST_F(LayoutFitTest, EveryCaptionHeadingAndTextFitsItsPlaceOnEveryPage) {
  if (under_wine()) GTEST_SKIP() << kWineFontReason;
  auto out = misfits();
  EXPECT_TRUE(out.empty()) << lines(out);
}

// The check itself: a caption, a heading or a text made too long for its
// place is reported, and only that one.
TEST_F(LayoutFitTest, TheCheckReportsACaptionHeadingOrTextTooLongForItsPlace) {
  struct Case {
    std::string widget;
    tk::Words set, reset;  // configure options making it too long, and undoing it
    std::string column;    // for a heading
  };
  if (under_wine()) GTEST_SKIP() << kWineFontReason << " (the check needs a layout that fits)";
  const std::string long_text = "这是一段故意写得很长很长很长很长很长很长的说明文字";
  const std::string donate_text = tk::cget(donation_caption, "-text");
  const Case cases[] = {
      // a button of fixed width (page 3)
      {select_toggle_button, {"-text", "反选所有文件"}, {"-text", "反选"}, ""},
      // a label in the donation panel, made taller than the panel
      {donation_caption, {"-text", donate_text + "\n\n\n\n"}, {"-text", donate_text}, ""},
      // a label running past the right edge of page 5
      {db_reset_caption,
       {"-text", long_text + long_text + long_text},
       {"-text", "清空所有数据，所有数据消失。【慎用】"},
       ""},
      // a list heading wider than its column (page 1)
      {content_view, {"c2", "-text", "类型类型"}, {"c2", "-text", "类型"}, "c2"},
  };
  for (const Case& c : cases) {
    auto apply = [&](const tk::Words& opts) {
      tk::Words w{c.widget, c.column.empty() ? "configure" : "heading"};
      w.insert(w.end(), opts.begin(), opts.end());
      tk::call(w);
    };
    apply(c.set);
    auto out = misfits();
    apply(c.reset);
    ASSERT_EQ(1u, out.size()) << c.widget << lines(out);
    EXPECT_NE(std::string::npos, out[0].find(c.widget)) << out[0];
  }
  EXPECT_TRUE(misfits().empty());
}

// As on Windows the notebook's pages are 545 pixels tall, and the notebook
// ends where the status bar begins; the status texts sit inside its frame.
TEST_F(LayoutFitTest, NotebookPagesAre545TallAndTheStatusBarCoversNothing) {
  pump();
  for (auto& tab : tk::call({main_notebook, "tabs"}).elements()) {
    tk::call({main_notebook, "select", tab});
    pump();
    EXPECT_EQ(545, winfo("height", tab.str())) << tab.str();
    EXPECT_LE(winfo("rooty", tab.str()) + 545, winfo("rooty", status_frame)) << tab.str();
  }
  EXPECT_EQ(0, winfo("y", main_notebook));
  EXPECT_LE(winfo("height", main_notebook), status_bar_y);
  EXPECT_LE(status_bar_y + 32, window_height);
  for (const std::string& l : {status_caption, status_line}) {
    EXPECT_GT(winfo("y", l), status_bar_y) << l;
    EXPECT_LE(winfo("y", l) + winfo("reqheight", l), status_bar_y + 32) << l;
  }
}
