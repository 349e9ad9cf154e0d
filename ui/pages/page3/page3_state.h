// Module-level state of page 3: the navigation of the main-folder tree, the
// chosen related folder, the rows behind the duplicate file list and the
// request numbers that let the newest rebuild of a list win.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cleanup/file_list_query.h"
#include "cleanup/selection_rule.h"

struct Page3State {
  std::vector<cleanup::FileRecord> file_records;
  std::string main_folder;               // "main" at the home list, else a folder key
  std::string related_list_main_folder;  // main folder of the last related-folder list
  std::vector<cleanup::FileListRow> file_rows;
  std::string related_folder;        // "" when no related folder is chosen
  std::string current_folder_shown;  // "主列表" at the home list, else a folder key

  // The last request wins: every reload of the main-folder tree and every
  // computation (or emptying) of the related-folder list takes a new number;
  // a rebuild that finds a newer number after one of its redraws stops there.
  uint64_t master_request = 0;
  uint64_t related_request = 0;
  // The same for the duplicate file list, whose reload and emptying each
  // take a new number: a reload stops at its next event turn once overtaken.
  uint64_t file_list_request = 0;
  // A reload's query or fill is under way; presses of the selection
  // buttons meanwhile wait here for its end.
  bool file_list_filling = false;
  std::vector<cleanup::SelectionRule> deferred_selection;
};

extern Page3State page3;

// The texts that stand for the home list in the state above.
inline const std::string home_main_key = "main";
inline const std::string home_text = "主列表";
