// Relative opens through NtCreateFile, and statuses of open handles.
#include "platform/win32/handle_status.h"

#include <winternl.h>

#include <algorithm>
#include <vector>

#include "platform/win32/error_map.h"
#include "platform/win32/wide.h"

namespace platform::win32 {

namespace {

// 1601-01-01 to 1970-01-01 in 100 ns ticks.
constexpr int64_t kEpochTicks = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace

FileTime file_time_of(LARGE_INTEGER ticks) {
  const int64_t t = ticks.QuadPart - kEpochTicks;
  int64_t sec = t / kTicksPerSecond;
  int64_t rest = t % kTicksPerSecond;
  if (rest < 0) {  // times before 1970: the nanoseconds stay positive
    rest += kTicksPerSecond;
    --sec;
  }
  return {sec, rest * 100};
}

FileTime file_time_of(const FILETIME& ft) {
  LARGE_INTEGER ticks;
  ticks.LowPart = ft.dwLowDateTime;
  ticks.HighPart = static_cast<LONG>(ft.dwHighDateTime);
  return file_time_of(ticks);
}

LARGE_INTEGER ticks_of(const FileTime& t) {
  LARGE_INTEGER ticks;
  ticks.QuadPart = t.sec * kTicksPerSecond + t.nsec / 100 + kEpochTicks;
  return ticks;
}

bool is_link_tag(DWORD tag) { return IsReparseTagNameSurrogate(tag); }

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

bool is_single_name(const std::string& name) {
  // A ":" would name a stream of the file before it, never an entry.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

FileHandle open_in_folder(const FileHandle& dir, const std::string& name, ACCESS_MASK access, ULONG options,
                          ULONG disposition, ULONG attributes, ULONG share) {
  if (!is_single_name(name)) {
    fail_with(EINVAL);
    return FileHandle();
  }
  std::wstring wide = to_wide(name);
  UNICODE_STRING uname;
  uname.Buffer = wide.data();
  uname.Length = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
  uname.MaximumLength = uname.Length;
  OBJECT_ATTRIBUTES oa;
  // Case-insensitive, as every Win32 path lookup is.
  InitializeObjectAttributes(&oa, &uname, OBJ_CASE_INSENSITIVE, dir.native(), nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE h = INVALID_HANDLE_VALUE;
  const NTSTATUS st = NtCreateFile(&h, access | SYNCHRONIZE, &oa, &io, nullptr, attributes, share, disposition,
                                   options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  if (!NT_SUCCESS(st)) {
    fail_with_status(st);
    return FileHandle();
  }
  return FileHandle(h);
}

bool rename_no_replace(HANDLE file, const FileHandle& dir, const std::string& name) {
  if (!is_single_name(name)) return fail_with(EINVAL);
  const std::wstring target = to_wide(name);
  std::vector<unsigned char> buf(sizeof(FILE_RENAME_INFORMATION) + target.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFORMATION*>(buf.data());
  info->ReplaceIfExists = FALSE;
  info->RootDirectory = dir.native();
  info->FileNameLength = static_cast<ULONG>(target.size() * sizeof(wchar_t));
  std::copy(target.begin(), target.end(), info->FileName);
  IO_STATUS_BLOCK io{};
  const NTSTATUS st = NtSetInformationFile(file, &io, info, static_cast<ULONG>(buf.size()), FileRenameInformation);
  return NT_SUCCESS(st) ? true : fail_with_status(st);
}

FileHandle open_path(const std::string& path, DWORD access, DWORD flags) {
  const std::wstring w = long_path(path);
  HANDLE h = CreateFileW(w.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail_with_last_error();
  return FileHandle(h);
}

}  // namespace platform::win32
