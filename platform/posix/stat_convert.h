// The POSIX status of a file in the platform layer's types. Used by the
// posix implementation only.
#pragma once

#include <sys/stat.h>

#include "platform/file_status.h"

namespace platform::posix {

// Turns a struct stat into the platform's FileStatus: file_status fills the fields and takes type
// and identity from the two helpers above it. timespec_of converts a FileTime back to the system's
// form.
inline FileId file_id(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

inline FileType file_type(mode_t mode) {
  if (S_ISREG(mode)) return FileType::regular;
  if (S_ISDIR(mode)) return FileType::directory;
  // Reached only when the stat was taken of the link itself; a followed link shows its target's
  // type.
  if (S_ISLNK(mode)) return FileType::symlink;
  return FileType::other;
}

inline FileStatus file_status(const struct stat& st) {
  FileStatus s;
  s.type = file_type(st.st_mode);
  s.size = static_cast<int64_t>(st.st_size);
  s.mtime = {static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
  s.atime = {static_cast<int64_t>(st.st_atim.tv_sec), static_cast<int64_t>(st.st_atim.tv_nsec)};
  // Drops the type bits but keeps set-id and sticky: 0100644 becomes 0644.
  s.permissions = static_cast<uint32_t>(st.st_mode & 07777);
  s.id = file_id(st);
  return s;
}

inline struct timespec timespec_of(const FileTime& t) {
  struct timespec ts {};
  ts.tv_sec = static_cast<time_t>(t.sec);
  ts.tv_nsec = static_cast<long>(t.nsec);
  return ts;
}

}  // namespace platform::posix
