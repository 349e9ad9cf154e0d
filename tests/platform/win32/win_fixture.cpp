// The Windows tests' temporary folders and file helpers.
#include "tests/platform/win32/win_fixture.h"

#include <atomic>
#include <filesystem>
#include <ctime>
#include <stdexcept>

#include "platform/win32/file_time.h"

namespace win_test {

namespace fs = std::filesystem;

WinTempDir::WinTempDir() {
  wchar_t base[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, base);
  if (n == 0) throw std::runtime_error("GetTempPathW failed");
  // All instances share the counter, and the process id keeps programs running at the same time
  // apart.
  static std::atomic<unsigned> counter{0};
  for (int tries = 0; tries < 100; ++tries) {
    const std::wstring dir = std::wstring(base, n) + L"twinsweep-win-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                             std::to_wstring(counter++);
    // Only a folder created by this very call is taken, because the destructor deletes everything
    // in it. A name left over from an earlier process fails here and the next number is tried.
    if (CreateDirectoryW(dir.c_str(), nullptr)) {
      path_ = platform::win32::to_utf8(dir);
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

WinTempDir::~WinTempDir() {
  std::error_code ec;
  // Read-only files refuse removal until the attribute goes.
  for (auto it = fs::recursive_directory_iterator(fs::path(wide(path_)), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  // Errors go to ec, so a file still held open leaves the folder behind instead of throwing from a
  // destructor.
  fs::remove_all(fs::path(wide(path_)), ec);
}

// An existing file is emptied first; the parent folder must already exist.
std::string WinTempDir::write(const std::string& rel, const std::string& content) const {
  const std::string p = *this / rel;
  HANDLE h = CreateFileW(wide(p).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + p);
  DWORD done = 0;
  WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &done, nullptr);
  CloseHandle(h);
  return p;
}

std::string WinTempDir::mkdir(const std::string& rel) const {
  const std::string p = *this / rel;
  if (!CreateDirectoryW(wide(p).c_str(), nullptr)) throw std::runtime_error("cannot create " + p);
  return p;
}

std::string read_file(const std::string& path) {
  // Full sharing lets a test read a file that another handle holds for writing or deleting, if
  // that handle shares reading.
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  // Any failed open gives this text, so an empty result means an opened file that yielded no
  // bytes.
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string out;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(h);
  return out;
}

void set_times(const std::string& path, const platform::FileTime& access, const platform::FileTime& modified) {
  HANDLE h = CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // ASSERT leaves only this helper; the calling test goes on.
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  const LARGE_INTEGER a = platform::win32::ticks_of(access), m = platform::win32::ticks_of(modified);
  const FILETIME fa{a.LowPart, static_cast<DWORD>(a.HighPart)}, fm{m.LowPart, static_cast<DWORD>(m.HighPart)};
  // The null pointer leaves the creation time as it was.
  EXPECT_TRUE(SetFileTime(h, nullptr, &fa, &fm));
  CloseHandle(h);
}

// Take the value once and compare with that, as a second call may fall in the next second. The
// fraction is 1234567 whole ticks.
platform::FileTime recent_access_time() { return {static_cast<int64_t>(std::time(nullptr)) + 3600, 123456700}; }

// Tries a real folder and removes it again, so later listings do not see it.
bool unicode_names_work(const WinTempDir& dir) {
  const std::wstring probe = wide(dir / "名");
  if (!CreateDirectoryW(probe.c_str(), nullptr)) return false;
  RemoveDirectoryW(probe.c_str());
  return true;
}

// The attributes are those of a link itself, so a link whose target is gone still exists here.
bool path_exists(const std::string& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace win_test
