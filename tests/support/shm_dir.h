// A temporary folder on /dev/shm, a second file system for moves across
// file systems; removed with its content afterwards. Also reads a whole file.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

inline std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
