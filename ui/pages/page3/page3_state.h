// Module-level state of page 3: the navigation of the main-folder tree, the
// chosen related folder and the rows behind the duplicate file list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cleanup/file_list_query.h"

struct Page3State {
  std::vector<cleanup::FileRecord> treeview_Clean_File_list;
  std::string treeview_Master_Selected_Path;      // "main" at the home list, else a folder key
  std::string treeview_Master_Selected_Path_Pre;  // main folder of the last related-folder list
  std::vector<cleanup::FileListRow> treeview_Clean_File_List_for_Selection;
  std::string treeview_Relative_Selected_Path;    // "" when no related folder is chosen
  std::string Clean_CurrentPath_value;            // "主列表" at the home list, else a folder key

  // The last request wins: every reload of the main-folder tree and every
  // computation (or emptying) of the related-folder list takes a new number;
  // a rebuild that finds a newer number after one of its redraws stops there.
  uint64_t master_request = 0;
  uint64_t relative_request = 0;
};

extern Page3State page3;

// The texts that stand for the home list in the state above.
inline const std::string Page3_Home_Main = "main";
inline const std::string Page3_Home_Text = "主列表";
