// The rule of the five selection helpers.
#include "cleanup/selection_rule.h"

namespace cleanup {

std::set<std::string> file_selection_after(const std::vector<FileListRow>& rows, const std::set<std::string>& selected,
                                           const std::string& Mode) {
  std::set<std::string> out = selected;
  const bool replaces = Mode == "Master" || Mode == "Relative" || Mode == "None" || Mode == "NotMaster";
  for (const FileListRow& CleanFile : rows) {
    const std::string id = std::to_string(CleanFile.row_id);
    const std::string& flag = CleanFile.sort_file_is_Master;
    if (replaces) out.erase(id);
    if ((Mode == "Master" && flag == "A") || (Mode == "Relative" && flag == "C") || (Mode == "NotMaster" && flag != "A"))
      out.insert(id);
    else if (Mode == "Toggle" && !out.erase(id))
      out.insert(id);
  }
  return out;
}

}  // namespace cleanup
