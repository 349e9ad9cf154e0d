// Read-only volumes and write permission: the volume's flags, the file's
// read-only attribute and its access list checked against this process's
// token.
#include "platform/path_state.h"

#include <windows.h>

#include <cerrno>
#include <vector>

#include "platform/win32/error_map.h"
#include "platform/win32/wide.h"

namespace platform {

using namespace win32;

bool on_read_only_file_system(const std::string& path) {
  const std::wstring w = long_path(path);
  std::wstring volume(w.size() + 2, L'\0');
  if (!GetVolumePathNameW(w.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) return false;
  DWORD flags = 0;
  if (!GetVolumeInformationW(volume.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) return false;
  return (flags & FILE_READ_ONLY_VOLUME) != 0;
}

namespace {

// Whether the access list of the path grants writing (adding entries, for a
// folder) to this process's token; true when it cannot be checked.
bool access_list_grants_write(const std::wstring& path) {
  const SECURITY_INFORMATION what = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD need = 0;
  GetFileSecurityW(path.c_str(), what, nullptr, 0, &need);
  if (need == 0) return true;
  std::vector<unsigned char> sd(need);
  if (!GetFileSecurityW(path.c_str(), what, sd.data(), need, &need)) return true;
  HANDLE process_token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process_token)) return true;
  HANDLE token = nullptr;
  const BOOL dup = DuplicateToken(process_token, SecurityImpersonation, &token);
  CloseHandle(process_token);
  if (!dup) return true;
  GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
  DWORD want = FILE_WRITE_DATA;  // FILE_ADD_FILE on a folder
  MapGenericMask(&want, &mapping);
  PRIVILEGE_SET privileges{};
  DWORD privileges_size = sizeof privileges;
  DWORD granted = 0;
  BOOL allowed = TRUE;
  const BOOL checked = AccessCheck(sd.data(), token, want, &mapping, &privileges, &privileges_size, &granted, &allowed);
  CloseHandle(token);
  return !checked || allowed;
}

}  // namespace

// Windows' locks belong to the handle that took them, so the security
// query's own open of the file cannot drop SQLite's locks.
int write_permission_error(const std::string& path) {
  const std::wstring w = long_path(path);
  const DWORD attrs = GetFileAttributesW(w.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) return 0;
  // The read-only attribute forbids writing a file (on a folder it means
  // nothing of the kind).
  if ((attrs & FILE_ATTRIBUTE_READONLY) && !(attrs & FILE_ATTRIBUTE_DIRECTORY)) return EACCES;
  return access_list_grants_write(w) ? 0 : EACCES;
}

int errno_of_system_error(int code) { return win32::mapped_errno(static_cast<unsigned long>(code)); }

// Windows reports a used-up quota as a full disk (both map to ENOSPC).
bool is_disk_full_error(int err) { return err == ENOSPC; }

}  // namespace platform
