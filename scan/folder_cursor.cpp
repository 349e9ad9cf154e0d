// Folders kept open for lookups relative to them.
#include "scan/folder_cursor.h"

#include "platform/file_access.h"
#include "platform/platform.h"

namespace scan {

const platform::FileHandle* FolderCursor::folder_of(const std::string& f, size_t& name_at) {
  const size_t cut = f.find_last_of(platform::kPathSeparator[0]);
  if (cut == std::string::npos || cut == 0) return nullptr;
  if (!fd_open_ || folder_.size() != cut || f.compare(0, cut, folder_) != 0) {
    folder_.assign(f, 0, cut);
    // The folder part as the system names it: a file in a drive's root
    // lies in "C:\", not in "C:" (the drive's working folder).
    fd_ = platform::open_folder(platform::dir_name(f));
    fd_open_ = true;
  }
  name_at = cut + 1;
  return fd_ ? &fd_ : nullptr;
}

}  // namespace scan
