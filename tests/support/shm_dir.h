// A temporary folder on /dev/shm, a second file system for moves across
// file systems; removed with its content afterwards. Also reads a whole file.
#pragma once

#include <string>

#include "tests/support/test_files.h"

using test_files::read_whole_file;

// /dev/shm is Linux's memory file system; Windows has no such second one.
#ifndef _WIN32
#include <stdlib.h>

#include <filesystem>

struct ShmDir {
  std::string path;  // empty when it could not be made
  ShmDir() {
    std::string t = "/dev/shm/twinsweep-test-XXXXXX";
    if (mkdtemp(t.data())) path = t;
  }
  ~ShmDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  ShmDir(const ShmDir&) = delete;
  ShmDir& operator=(const ShmDir&) = delete;
};
#endif
