// Real message boxes of every test program look alike to a window search
// on the shared virtual display, so the tests that show or close one take
// turns through a lock file in the build folder (CTest runs them in
// parallel).
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

struct BoxTurn {
  int fd = open((std::string(TS_BUILD_DIR) + "/program_test_box.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  BoxTurn() {
    if (fd >= 0) flock(fd, LOCK_EX);
  }
  ~BoxTurn() {
    if (fd >= 0) close(fd);
  }
  BoxTurn(const BoxTurn&) = delete;
  BoxTurn& operator=(const BoxTurn&) = delete;
};
