// Folder listing records as the platform's entries.
#include "platform/win32/dir_record.h"

#include "platform/win32/handle_status.h"
#include "platform/win32/wide.h"

namespace platform::win32 {

DirEntry entry_of(const FILE_ID_BOTH_DIR_INFO& record) {
  DirEntry e;
  e.name = to_utf8(record.FileName, record.FileNameLength / sizeof(wchar_t));
  // For a reparse point the record's EaSize holds its reparse tag.
  const bool reparse = (record.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (reparse && is_link_tag(record.EaSize)) e.type = FileType::symlink;
  else if (record.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) e.type = FileType::directory;
  else if (record.FileAttributes & FILE_ATTRIBUTE_DEVICE) e.type = FileType::other;
  else e.type = FileType::regular;
  e.junction = reparse && is_junction_tag(record.EaSize);
  return e;
}

}  // namespace platform::win32
