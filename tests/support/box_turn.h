// Real message boxes of every test program look alike to a window search
// on the shared virtual display, so the tests that show or close one take
// turns through a lock file in the build folder (CTest runs them in
// parallel).
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>

#include "tests/support/test_files.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#ifdef _WIN32
struct BoxTurn {
  HANDLE h = CreateFileW(test_files::fs_path(std::string(TS_BUILD_DIR) + "\\program_test_box.lock").c_str(),
                         GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  BoxTurn() {
    OVERLAPPED at{};
    if (h != INVALID_HANDLE_VALUE) LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at);
  }
  ~BoxTurn() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);  // the lock goes with the handle
  }
#else
struct BoxTurn {
  int fd = open((std::string(TS_BUILD_DIR) + "/program_test_box.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  BoxTurn() {
    if (fd >= 0) flock(fd, LOCK_EX);
  }
  ~BoxTurn() {
    if (fd >= 0) close(fd);
  }
#endif
  BoxTurn(const BoxTurn&) = delete;
  BoxTurn& operator=(const BoxTurn&) = delete;
};
