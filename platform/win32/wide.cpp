// UTF-8 and UTF-16 conversions and long paths.
//
// A name with an unpaired surrogate (which NTFS allows) has no UTF-8 form:
// the system's converter writes U+FFFD for it, and such a file then cannot
// be found again by its converted name.
#include "platform/win32/wide.h"

#include <windows.h>

namespace platform::win32 {

std::wstring to_wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string to_utf8(const wchar_t* wide, size_t length) {
  if (length == 0) return {};
  const int len = static_cast<int>(length);
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, len, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, len, out.data(), n, nullptr, nullptr);
  return out;
}

std::string to_utf8(const std::wstring& wide) { return to_utf8(wide.data(), wide.size()); }

namespace {

bool has_long_prefix(const std::wstring& p) {
  return p.size() >= 4 && p[0] == L'\\' && p[1] == L'\\' && (p[2] == L'?' || p[2] == L'.') && p[3] == L'\\';
}

}  // namespace

std::wstring long_path(const std::string& path) {
  std::wstring w = to_wide(path);
  if (has_long_prefix(w)) return w;
  // The system's normalisation ("/" to "\", "." and ".." resolved as text)
  // must happen before the prefix, which turns it off.
  const std::wstring in = w.empty() ? L"." : w;
  DWORD n = GetFullPathNameW(in.c_str(), 0, nullptr, nullptr);
  if (n == 0) return w;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(in.c_str(), n, full.data(), nullptr);
  full.resize(n);
  if (has_long_prefix(full)) return full;  // a device name ("NUL") comes back as "\\.\NUL"
  if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\') return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring strip_long_prefix(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace platform::win32
