// The rule of the five selection helpers.
#include "cleanup/selection_rule.h"

namespace cleanup {

std::set<std::string> file_selection_after(const std::vector<FileListRow>& rows, const std::set<std::string>& selected,
                                           SelectionRule rule) {
  std::set<std::string> out = selected;
  for (const FileListRow& row : rows) {
    const std::string id = std::to_string(row.row_id);
    bool chosen = false;
    switch (rule) {
      case SelectionRule::toggle:
        if (!out.erase(id)) out.insert(id);
        continue;
      case SelectionRule::none: break;
      case SelectionRule::main_folder: chosen = row.place == FilePlace::main_folder; break;
      case SelectionRule::not_main_folder: chosen = row.place != FilePlace::main_folder; break;
      case SelectionRule::related_folder: chosen = row.place == FilePlace::related_folder; break;
    }
    if (chosen) out.insert(id);
    else out.erase(id);
  }
  return out;
}

}  // namespace cleanup
