// What the Windows platform tests share: a temporary folder of their own
// (the common test support is POSIX-only), files made with the wide calls
// directly rather than through the code under test, and Wine detection for
// the guarantees Wine does not give.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/file_status.h"
#include "platform/win32/wide.h"

namespace win_test {

// True under Wine, which answers some calls otherwise than Windows does.
inline bool under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

#define SKIP_UNDER_WINE(reason)                         \
  do {                                                  \
    if (win_test::under_wine()) GTEST_SKIP() << reason; \
  } while (0)

inline std::wstring wide(const std::string& s) { return platform::win32::to_wide(s); }

// A fresh folder under the user's temporary folder, removed afterwards.
class WinTempDir {
 public:
  WinTempDir();
  ~WinTempDir();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "\\" + rel; }
  // Writes a file (its folder must exist) with the wide calls.
  std::string write(const std::string& rel, const std::string& content) const;
  std::string mkdir(const std::string& rel) const;

 private:
  std::string path_;
};

// Whether names outside ASCII can be stored: Wine keeps files under their
// Unix names in the Unix locale's character set, so with LANG=C it cannot
// (LANG=C.UTF-8 gives the same code page 1252 with such names).
bool unicode_names_work(const WinTempDir& dir);

class WinFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!unicode_names_work(tmp)) GTEST_SKIP() << "Wine under a Unix locale that is not UTF-8 stores no such names";
  }
  WinTempDir tmp;
};

// The file's content, read with the wide calls; "<missing>" when it cannot be opened.
std::string read_file(const std::string& path);
bool path_exists(const std::string& path);

// Sets a file's access and modification times with SetFileTime.
void set_times(const std::string& path, const platform::FileTime& access, const platform::FileTime& modified);

// An access time an hour ahead, with 100 ns digits. Under Wine the files
// lie on a Linux file system whose "relatime" rewrites an access time not
// newer than the file's change time (which setting the times makes "now")
// at the next read, and Wine reads the files it opens: an earlier time
// would not survive to be checked, whatever the code under test did.
platform::FileTime recent_access_time();

}  // namespace win_test
