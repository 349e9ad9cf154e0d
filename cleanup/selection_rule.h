// The selection rule of the five selection helpers, without a window.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "cleanup/file_list_query.h"

namespace cleanup {

// The selection (item ids) after applying Mode to the kept rows, given the
// selection before. "None", "Master" ("A"), "NotMaster" (not "A") and
// "Relative" ("C") replace the rows' selection; "Toggle" inverts it; any
// other mode changes nothing. Items that are not kept rows keep their state.
std::set<std::string> file_selection_after(const std::vector<FileListRow>& rows, const std::set<std::string>& selected,
                                           const std::string& Mode);

}  // namespace cleanup
