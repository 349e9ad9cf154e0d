// Opens by path and relative to a folder handle, renames by handle.
#include "platform/win32/handle_open.h"

#include <winternl.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/win32/error_map.h"
#include "platform/win32/wide.h"

namespace platform::win32 {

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
  HANDLE h = CreateFileW(w.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) fail_with_last_error();
  return FileHandle(h);
}

}  // namespace platform::win32
