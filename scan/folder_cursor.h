// The folder of the files a worker reads, kept open while consecutive files
// stay in it: each file is then looked up relative to its folder, one
// component, rather than by every folder of its path again (on a network
// share each of those is a round trip).
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_handle.h"
#include "platform/platform.h"

namespace scan {

// Whether `path` names an entry directly in the folder of `first`, whose
// last separator is at `cut`: the pieces the workers take stay in one
// folder, so that each is read through one open folder.
inline bool directly_in_folder_of(const std::string& path, const std::string& first, size_t cut) {
  return path.size() > cut && path.compare(0, cut + 1, first, 0, cut + 1) == 0 &&
         path.find(platform::kPathSeparator[0], cut + 1) == std::string::npos;
}

class FolderCursor {
 public:
  // The open folder of the path f, with the offset of f's name in f; none
  // when f lies directly in the root or its folder cannot be opened, where
  // the full path is used (and gives the failure).
  const platform::FileHandle* folder_of(const std::string& f, size_t& name_at);

 private:
  std::string folder_;
  platform::FileHandle fd_;
  bool fd_open_ = false;
};

}  // namespace scan
