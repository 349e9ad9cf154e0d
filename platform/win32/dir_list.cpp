// Folder listing from a folder handle (GetFileInformationByHandleEx with
// FileIdBothDirectoryInfo): names and the types the attributes give
// (platform/win32/dir_record.h).
#include "platform/dir_list.h"

#include <windows.h>

#include <cerrno>
#include <system_error>

#include "platform/win32/dir_record.h"
#include "platform/win32/error_map.h"
#include "platform/win32/handle_open.h"
#include "platform/win32/handle_status.h"
#include "platform/win32/wide.h"

namespace platform {

using namespace win32;

namespace {

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Opened for listing and for looking names up; links on the way and at the
// end are followed, as for any folder name the user gives.
FileHandle open_for_listing(const std::string& folder) {
  FileHandle h = open_path(folder, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  if (!h) throw_errno("opendir " + folder);
  FileStatus st;
  if (!status_of_handle(h.native(), st)) throw_errno("opendir " + folder);
  if (!st.is_directory()) {
    errno = ENOTDIR;
    throw_errno("opendir " + folder);
  }
  return h;
}

std::vector<DirEntry> read_entries(const FileHandle& dir, const std::string& folder) {
  std::vector<DirEntry> out;
  // DWORD-aligned, as the records in it are.
  std::vector<DWORD> buf(64 * 1024 / sizeof(DWORD));
  FILE_INFO_BY_HANDLE_CLASS cls = FileIdBothDirectoryRestartInfo;  // from the start, whoever read before
  for (;;) {
    if (!GetFileInformationByHandleEx(dir.native(), cls, buf.data(), static_cast<DWORD>(buf.size() * sizeof(DWORD)))) {
      const DWORD err = GetLastError();
      if (err == ERROR_NO_MORE_FILES) break;
      errno = errno_of_error(err);
      throw_errno("readdir " + folder);
    }
    cls = FileIdBothDirectoryInfo;
    const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
    for (;;) {
      const auto* e = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(p);
      const size_t len = e->FileNameLength / sizeof(wchar_t);
      const bool dot =
          (len == 1 && e->FileName[0] == L'.') || (len == 2 && e->FileName[0] == L'.' && e->FileName[1] == L'.');
      if (!dot) out.push_back(entry_of(*e));
      if (e->NextEntryOffset == 0) break;
      p += e->NextEntryOffset;
    }
  }
  return out;
}

}  // namespace

std::vector<DirEntry> list_dir(const std::string& folder, FileHandle* keep_open) {
  FileHandle h = open_for_listing(folder);
  // Looking names up relative to the handle does not depend on where its
  // listing stands, so the one handle serves both.
  std::vector<DirEntry> out = read_entries(h, folder);
  if (keep_open) *keep_open = std::move(h);
  return out;
}

std::optional<std::vector<DirEntry>> list_dir_once(const std::string& folder, FileIdSet& entered) {
  FileHandle h = open_for_listing(folder);
  // The identity of the folder opened, not of the path looked up again.
  FileStatus st;
  if (!status_of_handle(h.native(), st)) throw_errno("fstat " + folder);
  if (!entered.insert(st.id).second) return std::nullopt;
  return read_entries(h, folder);
}

FileHandle open_listing(const std::string& folder) { return open_for_listing(folder); }

std::vector<DirEntry> read_listing(const FileHandle& listing, const std::string& folder) {
  // The read starts from the folder's first entry whatever was read through
  // the handle before, and leaves the handle open for lookups in it.
  return read_entries(listing, folder);
}

}  // namespace platform
