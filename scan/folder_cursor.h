// The folder of the files a worker reads, kept open while consecutive files
// stay in it: each file is then looked up relative to its folder, one
// component, rather than by every folder of its path again (on a network
// share each of those is a round trip).
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_handle.h"

namespace scan {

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
