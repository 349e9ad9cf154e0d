// Status, folder handles, opens and removal by handle: CreateFileW for
// paths, NtCreateFile for names inside an open folder.
#include "platform/file_access.h"

#include <windows.h>
#include <winternl.h>

#include <cerrno>

#include "platform/win32/error_map.h"
#include "platform/win32/handle_open.h"
#include "platform/win32/handle_status.h"

namespace platform {

using namespace win32;

namespace {

// Only the attributes are read: this opens files other programs hold open,
// and folders without the right to list them.
constexpr DWORD kStatusAccess = FILE_READ_ATTRIBUTES;

bool status_from(const FileHandle& h, FileStatus& out) { return h && status_of_handle(h.native(), out); }

// FileDispositionInfoEx, which the headers declare only for a newer target
// system than the one this build names.
constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

}  // namespace

bool status_of_path(const std::string& path, Links links, FileStatus& out) {
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // folders open too
  if (links == Links::no_follow) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  return status_from(open_path(path, kStatusAccess, flags), out);
}

bool status_in(const FileHandle& folder, const char* name, Links links, FileStatus& out) {
  const ULONG options = links == Links::no_follow ? FILE_OPEN_REPARSE_POINT : 0;
  return status_from(open_in_folder(folder, name, kStatusAccess, options), out);
}

bool status_of(const FileHandle& file, FileStatus& out) { return status_of_handle(file.native(), out); }

FileHandle open_folder(const std::string& folder) {
  FileHandle h = open_path(folder, kStatusAccess, FILE_FLAG_BACKUP_SEMANTICS);
  FileStatus st;
  if (h && status_of_handle(h.native(), st) && !st.is_directory()) {
    fail_with(ENOTDIR);
    return FileHandle();
  }
  return h;
}

FileHandle open_for_reading_no_follow(const std::string& path) {
  // The sequential hint is given here, at the open, where Windows takes it.
  FileHandle h = open_path(path, GENERIC_READ,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN);
  if (h && handle_is_link(h.native())) {
    fail_with(ELOOP);
    return FileHandle();
  }
  return h;
}

bool remove_in(const FileHandle& folder, const std::string& name) {
  FileHandle h = open_in_folder(folder, name, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN_REPARSE_POINT);
  if (!h) return false;
  FileStatus st;
  if (!status_of_handle(h.native(), st)) return false;
  if (st.is_directory()) return fail_with(EISDIR);  // a link to a folder goes, a folder does not
  // POSIX semantics take the name away at once even while another program
  // holds the file open. The read-only attribute does not keep a file from
  // removal, as a file's own mode does not on POSIX systems.
  FILE_DISPOSITION_INFO_EX ex{FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
                              FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE};
  if (SetFileInformationByHandle(h.native(), kDispositionInfoEx, &ex, sizeof ex)) return true;
  const DWORD err = GetLastError();
  if (err != ERROR_INVALID_PARAMETER && err != ERROR_NOT_SUPPORTED && err != ERROR_INVALID_FUNCTION &&
      err != ERROR_CALL_NOT_IMPLEMENTED)
    return fail_with(errno_of_error(err));
  // Systems before Windows 10 1809 (and Wine) only know the classic
  // disposition, which removes the name at the last close and refuses a
  // read-only file: its attribute goes first, and comes back on failure.
  const bool read_only = (st.permissions & 0222) == 0;
  FileHandle attrs;
  FILE_BASIC_INFO basic{};
  if (read_only) {
    attrs = FileHandle(ReOpenFile(h.native(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS));
    if (!attrs || !GetFileInformationByHandleEx(attrs.native(), FileBasicInfo, &basic, sizeof basic))
      return fail_with_last_error();
    FILE_BASIC_INFO writable{};  // zero times: left as they are
    writable.FileAttributes = basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
    if (writable.FileAttributes == 0) writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(attrs.native(), FileBasicInfo, &writable, sizeof writable))
      return fail_with_last_error();
  }
  FILE_DISPOSITION_INFO classic{TRUE};
  if (SetFileInformationByHandle(h.native(), FileDispositionInfo, &classic, sizeof classic)) return true;
  const int failed = errno_of_error(GetLastError());
  if (read_only) {
    FILE_BASIC_INFO restore{};
    restore.FileAttributes = basic.FileAttributes;
    SetFileInformationByHandle(attrs.native(), FileBasicInfo, &restore, sizeof restore);
  }
  return fail_with(failed);
}

}  // namespace platform
