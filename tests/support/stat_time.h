// The modification time a scan records for a file, from a status the test
// read itself.
#pragma once

#include <string>

#include "platform/file_access.h"
#include "platform/file_status.h"

#ifndef _WIN32
#include <sys/stat.h>

inline double recorded_mtime(const struct stat& st) {
  return platform::mtime_seconds(platform::FileTime{st.st_mtim.tv_sec, st.st_mtim.tv_nsec});
}
#endif

// The time of what the path names, links not followed; 0 when it cannot be read.
inline double recorded_mtime(const std::string& path) {
  platform::FileStatus st;
  if (!platform::status_of_path(path, platform::Links::no_follow, st)) return 0;
  return platform::mtime_seconds(st);
}
