// Page 1 on Windows with names that Tcl or the shell would read as code,
// and names outside every code page: shown as they are, entered, marked
// under their exact backslash keys, and listed so on page 2.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/ui/pages/page1_fixture.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/tk/tk.h"

using namespace ui;

namespace {

class Page1WindowsNames : public Page1Test {
 protected:
  void before_start_up() override {
    for (const std::string& n : names) home.mkdir(n + "/sub");
    home.write("a [x] $y %PATH%.txt", "12345");
  }
  // Every one a valid Windows name (no trailing blank or dot, none of <>:"/\|?*).
  const std::vector<std::string> names = {"with  blanks", "[file mkdir injected]",
                                          "$HOME",        "{brace",
                                          "close}",       "it's %PATH%",
                                          "a;b&c^d",      "中文目录",
                                          "emoji 😀",      "📁档案"};
  std::string key_of(const std::string& name) { return home.path() + "\\" + name + "\\"; }
};

TEST_F(Page1WindowsNames, AreShownEnteredAndMarkedUnderTheirExactKeys) {
  const Names tree = column1(folder_tree_view);
  for (const std::string& n : names) EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), n)) << n;
  const Names content = column1(content_view);
  EXPECT_NE(content.end(), std::find(content.begin(), content.end(), "a [x] $y %PATH%.txt"));

  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    double_click(folder_tree_view, n);
    EXPECT_EQ(home.path() + "\\" + n, path_text());
    EXPECT_EQ(home.path() + "\\" + n, platform::current_dir());
    EXPECT_EQ((Names{"sub"}), column1(folder_tree_view));
    tk::call({folder_up_button, "invoke"});
    pump();
    EXPECT_EQ(home.path(), path_text());
  }

  Names want;
  for (const std::string& n : names) {
    click(content_view, n);
    tk::call({mark_button, "invoke"});
    pump();
    want.push_back(key_of(n));
  }
  std::sort(want.begin(), want.end());
  EXPECT_EQ(want, marked());
  // Page 2: one row per folder, its key column exact; choosing a row
  // chooses that exact key.
  Names keys;
  for (const std::string& item : tk::tree_children(marked_view)) {
    const std::string key = tk::tree_values(marked_view, item).at(7);
    keys.push_back(key);
    tk::tree_selection_set(marked_view, {item});
    pump();
    EXPECT_EQ(key, page2.selected_path);
  }
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(want, keys);
  // No name ran as a command, wherever the working folder was.
  EXPECT_FALSE(platform::exists(home / "injected"));
  for (const std::string& n : names) EXPECT_FALSE(platform::exists(home.path() + "\\" + n + "\\injected")) << n;
}

}  // namespace
