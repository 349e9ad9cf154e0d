// The selection rule of the five selection helpers, without a window.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "cleanup/file_list_query.h"

namespace cleanup {

// The five selection helpers: none, main folder, not main folder and
// related folder replace the rows' selection; toggle inverts it.
enum class SelectionRule { none, toggle, main_folder, not_main_folder, related_folder };

// The selection (item ids) after applying the rule to the kept rows, given
// the selection before. Items that are not kept rows keep their state.
std::set<std::string> file_selection_after(const std::vector<FileListRow>& rows, const std::set<std::string>& selected,
                                           SelectionRule rule);

}  // namespace cleanup
