// File identities: volume serial number and file index.
#include "platform/file_id.h"

#include <windows.h>
#include <winternl.h>

#include <string_view>
#include <vector>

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

// What the identity needs of a folder entry.
struct EntryFacts {
  DWORD attributes = 0;
  uint64_t file_id = 0;
};

EntryFacts facts_of(const FILE_ID_BOTH_DIR_INFO& e) {
  return {e.FileAttributes, static_cast<uint64_t>(e.FileId.QuadPart)};
}

std::wstring_view name_of(const FILE_ID_BOTH_DIR_INFO& e) { return {e.FileName, e.FileNameLength / sizeof(wchar_t)}; }

// The entry `name` names in the open folder, as an open by path finds it:
// the entry of exactly that name, else the one entry whose name differs
// only in case. The query's pattern also matches short names and, on
// Windows, other cases; Wine's tells case apart; so the name is compared
// here, and the whole folder read when the pattern did not find it. None
// when no entry, or more than one in another case, matches.
std::optional<EntryFacts> entry_named(HANDLE dir, std::wstring& name) {
  alignas(FILE_ID_BOTH_DIR_INFO) unsigned char one[sizeof(FILE_ID_BOTH_DIR_INFO) + 512 * sizeof(wchar_t)];
  UNICODE_STRING mask;
  mask.Buffer = name.data();
  mask.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  mask.MaximumLength = mask.Length;
  IO_STATUS_BLOCK io{};
  if (NT_SUCCESS(NtQueryDirectoryFile(dir, nullptr, nullptr, nullptr, &io, one, sizeof one,
                                      FileIdBothDirectoryInformation, TRUE, &mask, TRUE))) {
    const auto* e = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(one);
    if (name_of(*e) == name) return facts_of(*e);
  }
  std::vector<DWORD> buf(64 * 1024 / sizeof(DWORD));
  std::optional<EntryFacts> other_case;
  int other_cases = 0;
  for (BOOLEAN restart = TRUE;; restart = FALSE) {
    const NTSTATUS st =
        NtQueryDirectoryFile(dir, nullptr, nullptr, nullptr, &io, buf.data(), static_cast<ULONG>(buf.size() * 4),
                             FileIdBothDirectoryInformation, FALSE, nullptr, restart);
    if (!NT_SUCCESS(st) || io.Information == 0) break;
    const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
    for (;;) {
      const auto* e = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(p);
      const std::wstring_view entry = name_of(*e);
      if (entry == name) return facts_of(*e);
      if (CompareStringOrdinal(entry.data(), static_cast<int>(entry.size()), name.data(), static_cast<int>(name.size()),
                               TRUE) == CSTR_EQUAL) {
        other_case = facts_of(*e);
        ++other_cases;
      }
      if (e->NextEntryOffset == 0) break;
      p += e->NextEntryOffset;
    }
  }
  if (other_cases == 1) return other_case;
  return std::nullopt;
}

// The identity of a plain file read from its folder's entry, without
// opening the file: the database and its log are checked this way before
// every write, and Wine keeps every descriptor of a file that holds locks
// (SQLite's) until those locks go, so one open per check would use up
// Wine's descriptors in a long scan. None where the entry alone cannot say
// (a folder, a link, a root, a name the query would read as a pattern, a
// file system that gives entries no file index).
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
  const std::optional<EntryFacts> e = entry_named(dir, name);
  if (!e || (e->attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) return std::nullopt;
  if (e->file_id == 0 || e->file_id == ~uint64_t{0}) return std::nullopt;
  return FileId{folder_status.id.dev, e->file_id};
}

}  // namespace

std::optional<FileId> file_id_of(const std::string& path) {
  if (auto id = id_from_entry(path)) return id;
  return id_of_open(path);
}

}  // namespace platform
