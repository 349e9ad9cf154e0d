// Module-level state of page 1: the folders its two panes show, the entry
// last selected in the content list and the drive list.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

struct Page1State {
  int main_path_x = 55;                // x base of the left pane's header
  int main_content_x = 255;            // x of the right pane and its header
  std::string current_path;            // folder the folder tree lists
  std::string current_content_path;    // folder the content list shows
  std::string selected_content_path;   // real path of the entry selected last
  std::vector<std::string> disk_list;  // drive names in order

  // File names are bytes here; a row shows a name with invalid UTF-8 bytes
  // escaped, so the name as listed is kept beside each row (by item id) for
  // the handlers that turn a row back into a path.
  std::unordered_map<std::string, std::string> tree_names;
  std::unordered_map<std::string, std::string> content_names;
};

extern Page1State page1;

}  // namespace ui
