// File identities: volume serial number and file index of an open handle.
#include "platform/file_id.h"

#include <windows.h>

#include "platform/file_status.h"
#include "platform/win32/handle_open.h"
#include "platform/win32/handle_status.h"

namespace platform {

std::optional<FileId> file_id_of(const std::string& path) {
  const FileHandle h = win32::open_path(path, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  FileStatus st;
  if (!h || !win32::status_of_handle(h.native(), st)) return std::nullopt;
  return st.id;
}

}  // namespace platform
