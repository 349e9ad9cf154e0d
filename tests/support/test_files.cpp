// Test-fixture file operations through std::filesystem with UTF-8 paths.
#include "tests/support/test_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace test_files {

#ifdef _WIN32
// Wraps std::filesystem, streams and the system's time calls for fixtures. Paths enter as UTF-8
// and pass through fs_path before they reach a std::filesystem call or a stream, while native,
// os_path and join work on the text alone. Filesystem errors go into a local error_code, so
// failures come back as return values or are dropped instead of being thrown.
fs::path fs_path(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call only measures; with an explicit length no terminator is counted, so the string
  // gets exactly n units.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return fs::path(w);
}

std::string utf8_of(const fs::path& p) {
  const std::wstring& w = p.native();
  // The conversion call rejects a length of zero, so empty text returns early.
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

namespace {
// FILETIME counts 100 ns steps since 1601-01-01.
FILETIME file_time(int64_t sec, int64_t nsec) {
  // The constant is the seconds from 1601 to 1970: sec 0 with nsec 250 gives 116444736000000000 +
  // 2 ticks, the odd 50 ns being cut off.
  const uint64_t ticks = static_cast<uint64_t>(sec + 11644473600LL) * 10000000ULL + static_cast<uint64_t>(nsec / 100);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}
}  // namespace

bool set_times(const std::string& path, int64_t atime_sec, int64_t atime_nsec, int64_t mtime_sec, int64_t mtime_nsec) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder too, so folder times can be
  // set.
  HANDLE h =
      CreateFileW(fs_path(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const FILETIME at = file_time(atime_sec, atime_nsec), mt = file_time(mtime_sec, mtime_nsec);
  const bool ok = SetFileTime(h, nullptr, &at, &mt) != 0;
  CloseHandle(h);
  return ok;
}
#else
fs::path fs_path(const std::string& utf8) { return fs::path(utf8); }
std::string utf8_of(const fs::path& p) { return p.native(); }

bool set_times(const std::string& path, int64_t atime_sec, int64_t atime_nsec, int64_t mtime_sec, int64_t mtime_nsec) {
  // utimensat takes the access time first, then the modification time.
  struct timespec ts[2] = {{static_cast<time_t>(atime_sec), static_cast<long>(atime_nsec)},
                           {static_cast<time_t>(mtime_sec), static_cast<long>(mtime_nsec)}};
  return utimensat(AT_FDCWD, path.c_str(), ts, 0) == 0;
}
#endif

bool set_mtime(const std::string& path, int64_t sec, int64_t nsec) { return set_times(path, sec, nsec, sec, nsec); }

std::string native(std::string path) {
  if (platform::kPathSeparator != "/")
    for (char& c : path)
      if (c == '/') c = platform::kPathSeparator[0];
  return path;
}

std::string os_path(const std::string& linux_path) {
  // With '\' as separator, "/a/b/" becomes "C:\a\b\", while a relative "a/b" only becomes "a\b".
  if (platform::kPathSeparator != "/" && !linux_path.empty() && linux_path[0] == '/') return "C:" + native(linux_path);
  return native(linux_path);
}

std::string join(const std::string& a, const std::string& b) {
  // A root such as "/" already ends in the separator; adding another would give "//x" instead of
  // "/x".
  if (!a.empty() && a.back() == platform::kPathSeparator[0]) return a + native(b);
  return a + platform::kPathSeparator + native(b);
}

void write_file(const std::string& path, const std::string& content) {
  const fs::path p = fs_path(path);
  std::error_code ec;
  // A bare file name has no parent folder to create.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // The temporary stream closes at the end of this statement, so the content is written out before
  // a caller reads the file.
  std::ofstream(p, std::ios::binary) << content;
}

std::string read_whole_file(const std::string& path) {
  std::ifstream in(fs_path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(fs_path(path), ec);
}

bool make_dirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(fs_path(path), ec);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // looking at the result.
  return fs::is_directory(fs_path(path), ec);
}

bool remove_path(const std::string& path) {
  std::error_code ec;
  return fs::remove(fs_path(path), ec);
}

bool rename_path(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(fs_path(from), fs_path(to), ec);
  return !ec;
}

bool hard_link(const std::string& existing, const std::string& new_name) {
  std::error_code ec;
  fs::create_hard_link(fs_path(existing), fs_path(new_name), ec);
  return !ec;
}

int64_t file_size(const std::string& path) {
  std::error_code ec;
  const auto n = fs::file_size(fs_path(path), ec);
  // An empty file gives 0, so -1 stays distinct as the failure value.
  return ec ? -1 : static_cast<int64_t>(n);
}

}  // namespace test_files
