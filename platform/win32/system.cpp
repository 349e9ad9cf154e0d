// The system as TwinSweep sees it on Windows: its name, the drives, the
// user's home and local time texts.
#include "platform/platform.h"

#include <windows.h>
#include <initguid.h>  // FOLDERID_Profile defined here rather than from libuuid
#include <knownfolders.h>
#include <shlobj.h>

#include <ctime>

#include "platform/environment.h"
#include "platform/win32/wide.h"

namespace platform {

std::string systemtype() { return "Windows"; }

std::vector<std::string> drives() {
  // No "insert a disk" box for an empty drive while its root is looked at.
  DWORD old_mode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_mode);
  std::vector<std::string> out;
  const DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(mask & (1u << i))) continue;
    const std::string name = std::string(1, static_cast<char>('A' + i)) + ":";
    const std::wstring root = win32::to_wide(name + "\\");
    if (GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES) out.push_back(name);
  }
  SetThreadErrorMode(old_mode, nullptr);
  return out;
}

std::string drive_root(const std::string& drive) {
  if (!drive.empty() && (drive.back() == '\\' || drive.back() == '/')) return drive;
  return drive + kPathSeparator;
}

std::string home_folder() {
  if (std::optional<std::string> h = environment_variable("USERPROFILE")) return *h;
  PWSTR p = nullptr;
  std::string out;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &p))) out = win32::to_utf8(p, wcslen(p));
  CoTaskMemFree(p);
  return out.empty() ? std::string("C:\\") : out;
}

std::string local_time_text(std::time_t t) {
  struct tm tmv {};
  localtime_s(&tmv, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tmv);
  return buf;
}

std::string local_time_text() { return local_time_text(std::time(nullptr)); }

}  // namespace platform
