// Statuses of open handles.
#include "platform/win32/handle_status.h"

#include "platform/win32/error_map.h"
#include "platform/win32/file_time.h"

namespace platform::win32 {

bool is_link_tag(DWORD tag) { return IsReparseTagNameSurrogate(tag); }

bool is_junction_tag(DWORD tag) { return tag == IO_REPARSE_TAG_MOUNT_POINT; }

bool handle_is_link(HANDLE h) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) &&
         (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && is_link_tag(tag.ReparseTag);
}

bool status_of_handle(HANDLE h, FileStatus& out) {
  out = FileStatus{};
  if (GetFileType(h) != FILE_TYPE_DISK) {
    // A pipe, a console or a device: no file behind it.
    out.type = FileType::other;
    return true;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return fail_with_last_error();
  const bool dir = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && handle_is_link(h)) out.type = FileType::symlink;
  else if (dir) out.type = FileType::directory;
  else out.type = FileType::regular;
  out.size = dir ? 0 : static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  out.mtime = file_time_of(info.ftLastWriteTime);
  out.atime = file_time_of(info.ftLastAccessTime);
  // Windows has no mode bits; the read-only attribute stands for a missing
  // write permission, as the C runtime's stat shows it.
  const bool read_only = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 && !dir;
  out.permissions = (read_only ? 0444u : 0666u) | (dir ? 0111u : 0u);
  // The 64-bit file index is unique on NTFS and FAT; ReFS's 128-bit ids
  // would not fit FileId's inode either.
  out.id = {info.dwVolumeSerialNumber, (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

}  // namespace platform::win32
