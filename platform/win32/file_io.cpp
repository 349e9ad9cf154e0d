// Whole reads and writes on handles and paths; the cache hints Windows
// takes elsewhere or not at all.
#include "platform/file_io.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/error_map.h"
#include "platform/win32/wide.h"

namespace platform {

using namespace win32;

size_t read_full(const FileHandle& file, char* p, size_t n) {
  size_t got = 0;
  while (got < n) {
    DWORD r = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(n - got, 1u << 30));
    if (!ReadFile(file.native(), p + got, chunk, &r, nullptr)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      fail_with_last_error();
      return static_cast<size_t>(-1);
    }
    if (r == 0) break;
    got += r;
  }
  return got;
}

bool seek_to_start(const FileHandle& file) {
  LARGE_INTEGER zero{};
  return SetFilePointerEx(file.native(), zero, nullptr, FILE_BEGIN) ? true : fail_with_last_error();
}

// Windows takes the sequential hint at the open (FILE_FLAG_SEQUENTIAL_SCAN,
// which the opens for reading give), not on an open handle.
void advise_sequential(const FileHandle&) {}

// Windows has no call to drop a range of a file from its cache; with the
// sequential hint its cache manager itself lets read pages go early.
void drop_cached(const FileHandle&, int64_t, int64_t) {}

bool write_file(const std::string& path, const std::string& bytes) {
  const std::wstring w = long_path(path);
  HANDLE h =
      CreateFileW(w.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail_with_last_error();
  FileHandle file(h);
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr)) return fail_with_last_error();
    done += n;
  }
  return file.close_now();
}

bool make_dir(const std::string& path) {
  return CreateDirectoryW(long_path(path).c_str(), nullptr) ? true : fail_with_last_error();
}

// Windows' lazy writer starts writing a file's changed pages within about a
// second by itself, and SQLite's own handle is out of reach here (a flush
// through another handle would wait for the whole file): nothing to do.
void start_writeback_of_open_file(const std::string&) {}

}  // namespace platform
