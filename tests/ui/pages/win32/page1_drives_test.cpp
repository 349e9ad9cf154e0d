// Page 1's drive buttons on Windows, in the real window: one button per
// drive whose root folder exists, each leading to that root, and a folder
// reached from a drive marked under its Windows key.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/ui/pages/page1_fixture.h"
#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/tk/tk.h"

using namespace ui;

namespace {

class Page1Drives : public Page1Test {
 protected:
  void before_start_up() override {
    home.mkdir("alpha");
    home.write("notes.txt", "hello");
  }

  static bool holds(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  size_t drive_index(const std::string& drive) {
    const auto it = std::find(page1.disk_list.begin(), page1.disk_list.end(), drive);
    EXPECT_NE(page1.disk_list.end(), it) << drive;
    return static_cast<size_t>(it - page1.disk_list.begin());
  }
};

TEST_F(Page1Drives, OneButtonPerPresentDriveInLetterOrderAndNoneChosen) {
  EXPECT_EQ(platform::drives(), page1.disk_list);
  ASSERT_TRUE(holds(page1.disk_list, "C:"));
  for (size_t i = 0; i < page1.disk_list.size(); ++i) {
    const std::string rb = drive_button(i);
    SCOPED_TRACE(rb);
    EXPECT_EQ(page1.disk_list[i], tk::cget(rb, "-text"));
    EXPECT_EQ(page1.disk_list[i], tk::cget(rb, "-value"));
    EXPECT_EQ("0", tk::calls({rb, "instate", "selected"}));
    EXPECT_EQ((Names{std::to_string(95 + 45 * static_cast<int>(i)), "10"}), place_xy(rb));
  }
  EXPECT_EQ("0", tk::calls({"winfo", "exists", drive_button(page1.disk_list.size())}));
  EXPECT_EQ("", tk::get_var(drive_var));
  EXPECT_EQ(home.path(), path_text());
}

TEST_F(Page1Drives, EveryDriveLeadsToItsRootAndUpStaysThere) {
  for (size_t i = 0; i < page1.disk_list.size(); ++i) {
    const std::string& drive = page1.disk_list[i];
    const std::string root = drive + "\\";
    SCOPED_TRACE(drive);
    press(drive_button(i));
    EXPECT_EQ(drive, tk::get_var(drive_var));
    EXPECT_EQ("1", tk::calls({drive_button(i), "instate", "selected"}));
    EXPECT_EQ(root, path_text());
    EXPECT_EQ(root, platform::current_dir());
    EXPECT_EQ(root, page1.current_path);
    EXPECT_EQ(root, page1.current_content_path);
    const Names folders = column1(folder_tree_view);
    EXPECT_EQ(std::to_string(folders.size()) + " 项", tk::get_var(folder_tree_count_var));
    const Names content = column1(content_view);
    press(folder_up_button);
    EXPECT_EQ(root, path_text());
    EXPECT_EQ(folders, column1(folder_tree_view));
    EXPECT_EQ(content, column1(content_view));
  }
  // The system drive's root holds the system's folders; moving through
  // folders keeps the drive chosen, and its button leads back to the root.
  press(drive_button(drive_index("C:")));
  const Names c_root = column1(folder_tree_view);
  ASSERT_TRUE(holds(c_root, "users") || holds(c_root, "Users")) << tk::get_var(folder_tree_count_var);
  click(folder_tree_view, holds(c_root, "users") ? "users" : "Users", 2);
  EXPECT_NE("C:\\", path_text());
  EXPECT_EQ("C:", tk::get_var(drive_var));
  press(drive_button(drive_index("C:")));
  EXPECT_EQ("C:\\", path_text());
  EXPECT_EQ(c_root, column1(folder_tree_view));
}

TEST_F(Page1Drives, AFolderReachedFromADriveIsMarkedUnderItsBackslashKey) {
  // From the root of the home folder's drive down to the home folder, one
  // double click a folder, as a user goes.
  const std::string& path = home.path();
  ASSERT_EQ(':', path.at(1));
  press(drive_button(drive_index(path.substr(0, 2))));
  size_t from = 3;
  while (from < path.size()) {
    const size_t to = std::min(path.find('\\', from), path.size());
    click(folder_tree_view, path.substr(from, to - from), 2);
    from = to + 1;
  }
  ASSERT_EQ(path, path_text());
  const Names content = column1(content_view);
  EXPECT_TRUE(holds(content, "alpha") && holds(content, "notes.txt"));
  click(content_view, "alpha");
  press(mark_button);
  EXPECT_EQ((Names{path + "\\alpha\\"}), marked());
}

}  // namespace
