// Opening files: paths with CreateFileW in their long form, and names
// inside an open folder through ntdll (the Win32 calls have no relative
// open), and renames by handle. Used by the win32 implementation only.
#pragma once

#include <windows.h>

#include <string>

#include "platform/file_handle.h"

namespace platform::win32 {

// Others may read, write and remove what this process holds open, as with
// POSIX descriptors.
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether `name` is one component (no separator or stream name, not "."
// or "..").
bool is_single_name(const std::string& name);

// Opens `name` (one component) in the open folder `dir` with NtCreateFile:
// `access` (SYNCHRONIZE added), shared for reading, writing and removal,
// `options` (FILE_SYNCHRONOUS_IO_NONALERT added: the handle keeps a file
// position for ReadFile and WriteFile). Empty handle and errno set on
// failure.
FileHandle open_in_folder(const FileHandle& dir, const std::string& name, ACCESS_MASK access, ULONG options,
                          ULONG disposition = 1 /* FILE_OPEN */, ULONG attributes = 0, ULONG share = kShareAll);

// Renames the open file (opened with DELETE access) to `name` in the open
// folder `dir` through ntdll, never replacing an existing name; errno set
// on failure. ntdll's call, since kernelbase's FileRenameInfo with a root
// folder is refused by some systems (Wine) that take this one.
bool rename_no_replace(HANDLE file, const FileHandle& dir, const std::string& name);

// Opens a path with CreateFileW in its long form, errno set on failure.
FileHandle open_path(const std::string& path, DWORD access, DWORD flags);

}  // namespace platform::win32
