// File identities: volume serial number and file index.
#include "platform/file_id.h"

#include <windows.h>
#include <winternl.h>

#include <string_view>

#include "platform/file_status.h"
#include "platform/win32/handle_open.h"
#include "platform/win32/handle_status.h"
#include "platform/win32/wide.h"

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apc, PVOID apc_context,
                                               PIO_STATUS_BLOCK io, PVOID info, ULONG length,
                                               FILE_INFORMATION_CLASS info_class, BOOLEAN single_entry,
                                               PUNICODE_STRING name, BOOLEAN restart);

namespace platform {

namespace {

std::optional<FileId> id_of_open(const std::string& path) {
  const FileHandle h = win32::open_path(path, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  FileStatus st;
  if (!h || !win32::status_of_handle(h.native(), st)) return std::nullopt;
  return st.id;
}

// The identity of a plain file read from its folder's entry, without
// opening the file: the database and its log are checked this way before
// every write, and Wine keeps every descriptor of a file that holds locks
// (SQLite's) until those locks go, so one open per check would use up
// Wine's descriptors in a long scan. None where the entry alone cannot say
// (a folder, a link, a root, a name the query would read as a pattern).
std::optional<FileId> id_from_entry(const std::string& path) {
  const std::wstring full = win32::long_path(path);
  const size_t cut = full.find_last_of(L'\\');
  if (cut == std::wstring::npos || cut + 1 >= full.size()) return std::nullopt;
  std::wstring name = full.substr(cut + 1);
  if (name.find_first_of(L"*?<>\"") != std::wstring::npos) return std::nullopt;
  std::wstring folder = full.substr(0, cut);
  if (folder.back() == L':') folder += L'\\';  // "\\?\C:" is the drive, not its root folder
  const HANDLE dir = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, win32::kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) return std::nullopt;
  const FileHandle folder_handle(dir);
  FileStatus folder_status;
  if (!win32::status_of_handle(dir, folder_status)) return std::nullopt;
  // DWORD-aligned, as the record is; room for the longest name.
  DWORD buf[(sizeof(FILE_ID_BOTH_DIR_INFO) + 512 * sizeof(wchar_t)) / sizeof(DWORD) + 1];
  UNICODE_STRING mask;
  mask.Buffer = name.data();
  mask.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  mask.MaximumLength = mask.Length;
  IO_STATUS_BLOCK io{};
  const NTSTATUS st = NtQueryDirectoryFile(dir, nullptr, nullptr, nullptr, &io, buf, sizeof buf,
                                           FileIdBothDirectoryInformation, TRUE, &mask, TRUE);
  if (!NT_SUCCESS(st)) return std::nullopt;
  const auto* e = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buf);
  if (e->FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return std::nullopt;
  // The pattern matches without regard to case and also short names; in a
  // folder that tells case apart another entry could match first, so only
  // the entry of exactly this name counts.
  if (std::wstring_view(e->FileName, e->FileNameLength / sizeof(wchar_t)) != name) return std::nullopt;
  return FileId{folder_status.id.dev, static_cast<uint64_t>(e->FileId.QuadPart)};
}

}  // namespace

std::optional<FileId> file_id_of(const std::string& path) {
  if (auto id = id_from_entry(path)) return id;
  return id_of_open(path);
}

}  // namespace platform
