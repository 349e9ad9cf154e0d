// Pinned folder handles: from the drive's root, one component at a time
// through NtCreateFile relative to the folder reached so far, never
// following a reparse point; removal and no-replace renames by handle.
#include "platform/pinned_path.h"

#include <windows.h>
#include <winternl.h>

#include <cctype>
#include <cerrno>

#include "platform/file_access.h"
#include "platform/win32/error_map.h"
#include "platform/win32/handle_open.h"
#include "platform/win32/handle_status.h"

namespace platform {

using namespace win32;

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

// The root of an absolute path ("C:\" or "\\server\share\") and where its
// components begin; false for anything else (relative or drive-relative).
bool split_root(const std::string& path, std::string& root, size_t& rest) {
  std::string p = path;
  size_t skip = 0;
  // A long path names the same place without its prefix.
  if (p.rfind("\\\\?\\UNC\\", 0) == 0) {
    p = "\\\\" + p.substr(8);
    skip = 6;
  } else if (p.rfind("\\\\?\\", 0) == 0) {
    p = p.substr(4);
    skip = 4;
  }
  if (p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && is_sep(p[2])) {
    root = p.substr(0, 2) + "\\";
    rest = skip + 3;
    return true;
  }
  if (p.size() >= 2 && is_sep(p[0]) && is_sep(p[1])) {
    const size_t server_end = p.find_first_of("\\/", 2);
    if (server_end == std::string::npos || server_end == 2) return false;
    size_t share_end = p.find_first_of("\\/", server_end + 1);
    if (share_end == server_end + 1) return false;
    if (share_end == std::string::npos) share_end = p.size();
    root = "\\\\" + p.substr(2, server_end - 2) + "\\" + p.substr(server_end + 1, share_end - server_end - 1) + "\\";
    rest = skip + share_end + 1;
    return true;
  }
  return false;
}

}  // namespace

FileHandle open_folder_pinned(const std::string& folder) {
  std::string root;
  size_t from = 0;
  if (!split_root(folder, root, from)) {
    fail_with(EINVAL);
    return FileHandle();
  }
  FileHandle at = open_path(root, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  if (!at) return at;
  while (from < folder.size()) {
    size_t end = folder.find_first_of("\\/", from);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(from, end - from);
    from = end + 1;
    if (part.empty() && from >= folder.size()) break;  // one trailing separator
    // A real path has none of these; one here would leave the pinned tree.
    if (part.empty() || part == "." || part == "..") {
      fail_with(EINVAL);
      return FileHandle();
    }
    FileHandle next = open_in_folder(at, part, FILE_READ_ATTRIBUTES, FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT);
    if (!next) return next;
    // Opened as itself: a junction or a folder link is refused, not entered.
    if (handle_is_link(next.native())) {
      fail_with(ELOOP);
      return FileHandle();
    }
    at = std::move(next);
  }
  return at;
}

bool pin_entry(const std::string& path, PinnedEntry& out) {
  const size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos || cut + 1 >= path.size()) return fail_with(EINVAL);
  out.name = path.substr(cut + 1);
  if (out.name == "." || out.name == "..") return fail_with(EINVAL);
  // The folder keeps its separator when it is the root ("C:\", "\\srv\share\").
  std::string dir = path.substr(0, cut);
  std::string root;
  size_t rest = 0;
  if (split_root(path, root, rest) && cut < rest) dir = path.substr(0, cut + 1);
  out.dir = open_folder_pinned(dir);
  return static_cast<bool>(out.dir);
}

FileHandle open_entry_for_reading(const PinnedEntry& e, FileStatus* seen) {
  FileStatus before;
  if (!stat_entry(e, before)) return FileHandle();
  if (!before.is_regular()) {
    fail_with(EINVAL);
    return FileHandle();
  }
  // The entry could be swapped between the check and the open: the open
  // handle must still be the file that was checked.
  FileHandle h = open_in_folder(e.dir, e.name, GENERIC_READ,
                                FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_SEQUENTIAL_ONLY);
  if (!h) return h;
  FileStatus st;
  if (!status_of(h, st)) return FileHandle();
  if (!st.is_regular() || !same_file(st, before)) {
    fail_with(EAGAIN);
    return FileHandle();
  }
  if (seen) *seen = st;
  return h;
}

bool unlink_entry(const PinnedEntry& e) { return remove_in(e.dir, e.name); }

bool rename_entry_no_replace(const PinnedEntry& e, const FileHandle& to, const std::string& name) {
  if (!is_single_name(name)) return fail_with(EINVAL);
  const FileHandle h = open_in_folder(e.dir, e.name, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN_REPARSE_POINT);
  return h && rename_no_replace(h.native(), to, name);
}

}  // namespace platform
