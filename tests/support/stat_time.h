// The modification time a scan records for a file, from a status the test
// read with stat() itself.
#pragma once

#include <sys/stat.h>

#include "platform/file_status.h"

inline double recorded_mtime(const struct stat& st) {
  return platform::mtime_seconds(platform::FileTime{st.st_mtim.tv_sec, st.st_mtim.tv_nsec});
}
