// What the system says about one file: its type, size, times, permission
// bits and identity, in the program's own types. A status comes from the
// platform calls that read one (pinned_path.h, file_access.h); a time is
// whole seconds and nanoseconds since the epoch, as the file system keeps it
// (Windows' 100 ns ticks fit).
#pragma once

#include <cstdint>

#include "platform/file_id.h"

namespace platform {

// An entry's type as a listing or a status gives it; `unknown` only where
// the listing does not say (the entry must then be looked up).
enum class FileType : unsigned char { unknown, regular, directory, symlink, other };

struct FileTime {
  int64_t sec = 0;
  int64_t nsec = 0;
  bool operator==(const FileTime&) const = default;
};

struct FileStatus {
  FileType type = FileType::unknown;
  int64_t size = 0;
  FileTime mtime;
  FileTime atime;
  uint32_t permissions = 0;  // the mode's permission bits (07777) where the system has them
  FileId id;
  bool is_regular() const { return type == FileType::regular; }
  bool is_directory() const { return type == FileType::directory; }
};

// A file's modification time in seconds, as recorded with its row: the scan
// and the checks before a removal compute it with this one function, so an
// unchanged file gives back the very same number.
inline double mtime_seconds(const FileTime& t) {
  return static_cast<double>(t.sec) + static_cast<double>(t.nsec) * 1e-9;
}
inline double mtime_seconds(const FileStatus& st) { return mtime_seconds(st.mtime); }

// The same file: one identity (device and inode, or volume and file index).
inline bool same_file(const FileStatus& a, const FileStatus& b) { return a.id == b.id; }

}  // namespace platform
