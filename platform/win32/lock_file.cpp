// Lock files through LockFileEx: exclusive, never waiting, released by the
// system when the handle closes or the process dies.
#include "platform/lock_file.h"

#include <windows.h>

#include "platform/win32/handle_open.h"
#include "platform/win32/handle_status.h"
#include "platform/win32/wide.h"

namespace platform {

namespace {

// The locked byte lies far beyond the label at the file's start: Windows'
// locks are mandatory, and a process refused the lock must still read who
// holds it.
constexpr DWORD kLockOffsetHigh = 0x40000000;

}  // namespace

LockFile::LockFile(const std::string& path, const std::string& label) {
  const std::wstring w = win32::long_path(path);
  HANDLE h = CreateFileW(w.c_str(), GENERIC_READ | GENERIC_WRITE, win32::kShareAll, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  file_ = FileHandle(h);
  // Never through a link: one opened as itself is refused.
  if (win32::handle_is_link(h)) {
    file_.reset();
    return;
  }
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    char buf[256];
    OVERLAPPED start{};
    DWORD n = 0;
    if (ReadFile(h, buf, sizeof buf, &n, &start) && n > 0) holder_.assign(buf, n);
    file_.reset();
    state_ = State::held_elsewhere;
    return;
  }
  state_ = State::held;
  LARGE_INTEGER zero{};
  if (SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) && SetEndOfFile(h)) {
    OVERLAPPED start{};
    DWORD n = 0;
    (void)WriteFile(h, label.data(), static_cast<DWORD>(label.size()), &n, &start);
  }
}

}  // namespace platform
