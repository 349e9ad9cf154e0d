// Paths on Windows: the working folder, absolute and real paths, the parts
// of a path ("C:\a\b", "\\server\share\a"; "/" is taken as "\" too), the
// program's folder, and whether a path exists.
#include "platform/platform.h"

#include <windows.h>

#include <cctype>
#include <system_error>

#include "platform/file_access.h"
#include "platform/file_status.h"
#include "platform/win32/error_map.h"
#include "platform/win32/handle_open.h"
#include "platform/win32/wide.h"

namespace platform {

using namespace win32;

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

// The length of the path's root: "C:\" 3, "\\server\share\" up to its
// separator, "\" 1; 0 for a relative path ("C:a" is one too: it depends on
// the drive's own working folder).
size_t root_length(const std::string& p) {
  if (p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && is_sep(p[2])) return 3;
  if (p.size() >= 2 && is_sep(p[0]) && is_sep(p[1])) {
    size_t i = p.find_first_of("\\/", 2);  // after the server (or "?" / ".")
    if (i == std::string::npos) return p.size();
    i = p.find_first_of("\\/", i + 1);  // after the share
    return i == std::string::npos ? p.size() : i + 1;
  }
  if (!p.empty() && is_sep(p[0])) return 1;
  return 0;
}

std::string without_trailing_separator(std::string p) {
  while (p.size() > root_length(p) && is_sep(p.back())) p.pop_back();
  return p;
}

// The final path of the open handle, without the "\\?\" prefix.
bool final_path(HANDLE h, std::string& out) {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return false;
    if (n < buf.size()) {
      buf.resize(n);
      out = without_trailing_separator(to_utf8(strip_long_prefix(buf)));
      return true;
    }
    buf.resize(n);
  }
}

}  // namespace

std::string current_dir() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring buf(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, buf.data());
  if (got == 0 || got >= n) throw std::system_error(errno_of_error(GetLastError()), std::generic_category(), "getcwd");
  buf.resize(got);
  return to_utf8(strip_long_prefix(buf));
}

void change_dir(const std::string& path) {
  if (!SetCurrentDirectoryW(to_wide(path).c_str()))
    throw std::system_error(errno_of_error(GetLastError()), std::generic_category(), "chdir " + path);
}

std::string abs_path(const std::string& path) {
  // The system's own normalisation is lexical: "." and ".." go as text,
  // "/" becomes "\", doubled separators one.
  const std::wstring in = to_wide(path.empty() ? "." : path);
  DWORD n = GetFullPathNameW(in.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(in.c_str(), n, full.data(), nullptr);
  full.resize(n);
  return without_trailing_separator(to_utf8(full));
}

std::string real_path(const std::string& path) {
  // Windows applies ".." to the text of a path before any link in it is
  // followed, so the absolute form is the one to resolve.
  std::string head = abs_path(path);
  std::string tail;
  for (;;) {
    const FileHandle h = open_path(head, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
    std::string resolved;
    if (h && final_path(h.native(), resolved)) return tail.empty() ? resolved : join(resolved, tail);
    const std::string up = dir_name(head);
    if (up.empty() || up == head) return abs_path(path);
    // Not there (or not reachable): the rest is kept as written.
    const std::string last = base_name(head);
    tail = tail.empty() ? last : last + "\\" + tail;
    head = up;
  }
}

std::string base_name(const std::string& path) {
  const size_t i = path.find_last_of("\\/");
  return i == std::string::npos ? path : path.substr(i + 1);
}

std::string dir_name(const std::string& path) {
  const size_t i = path.find_last_of("\\/");
  if (i == std::string::npos) return "";
  const size_t root = root_length(path);
  if (i < root) return path.substr(0, root);
  return path.substr(0, i);
}

std::string join(const std::string& a, const std::string& b) {
  if (root_length(b) > 0) return b;
  if (a.empty()) return b;
  if (is_sep(a.back())) return a + b;
  return a + "\\" + b;
}

std::string executable_folder() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return current_dir();
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  return dir_name(real_path(to_utf8(strip_long_prefix(buf))));
}

bool exists(const std::string& path) {
  FileStatus st;
  return status_of_path(path, Links::follow, st);
}

bool is_dir(const std::string& path) {
  FileStatus st;
  return status_of_path(path, Links::follow, st) && st.is_directory();
}

bool is_file(const std::string& path) {
  FileStatus st;
  return status_of_path(path, Links::follow, st) && st.is_regular();
}

}  // namespace platform
