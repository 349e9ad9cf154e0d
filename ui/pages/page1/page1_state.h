// Module-level state of page 1: the folders its two panes show, the entry
// last selected in the content list and the drive list.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct Page1State {
  int label_x_Main_path = 55;      // x base of the left pane's header
  int label_x_Main_Content = 255;  // x of the right pane and its header
  std::string current_path;              // folder the folder tree lists
  std::string current_contentPath;       // folder the content list shows
  std::string tv_Content_Selected_Value; // real path of the entry selected last
  std::vector<std::string> list_disk;    // drive names in order

  // File names are bytes here; a row shows a name with invalid UTF-8 bytes
  // escaped, so the name as listed is kept beside each row (by item id) for
  // the handlers that turn a row back into a path.
  std::unordered_map<std::string, std::string> tree_names;
  std::unordered_map<std::string, std::string> content_names;
};

extern Page1State page1;
