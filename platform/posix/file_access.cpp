// Status, folder handles and opens through stat, fstatat and openat.
#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/stat_convert.h"

namespace platform {

// Looks up status, opens and removes files, either by path or by a name inside an open folder. The
// calls that take a folder handle resolve the name against that handle, so they stay in the same
// folder even if its path is renamed meanwhile. A failed status call returns false and leaves
// `out` as it was.
bool status_of_path(const std::string& path, Links links, FileStatus& out) {
  struct stat st {};
  const int rc = links == Links::follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (rc != 0) return false;
  out = posix::file_status(st);
  return true;
}

bool status_in(const FileHandle& folder, const char* name, Links links, FileStatus& out) {
  struct stat st {};
  if (::fstatat(folder.native(), name, &st, links == Links::follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return false;
  out = posix::file_status(st);
  return true;
}

bool status_of(const FileHandle& file, FileStatus& out) {
  struct stat st {};
  if (::fstat(file.native(), &st) != 0) return false;
  out = posix::file_status(st);
  return true;
}

FileHandle open_folder(const std::string& folder) {
  // O_PATH: a handle for lookups only, which needs search permission alone.
  return FileHandle(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO. O_NOFOLLOW refuses
// a link only as the last component; links before it are still followed.
FileHandle open_for_reading_no_follow(const std::string& path) {
  return FileHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
}

FileHandle open_for_reading_in(const FileHandle& folder, const char* name) {
  return FileHandle(::openat(folder.native(), name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
}

// With flags 0 a folder is refused, and a link is removed itself, not its target.
bool remove_in(const FileHandle& folder, const std::string& name) {
  return ::unlinkat(folder.native(), name.c_str(), 0) == 0;
}

}  // namespace platform
