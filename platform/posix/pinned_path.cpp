// Pinned folder handles: component-by-component opening without links.
#include "platform/pinned_path.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "platform/file_access.h"

namespace platform {

FileHandle open_folder_pinned(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') {
    errno = EINVAL;
    return FileHandle();
  }
  // O_PATH: only search permission is needed on the way, as for a plain
  // path lookup. O_NOFOLLOW with O_DIRECTORY refuses a link outright.
  const int flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  FileHandle at(::open("/", flags));
  if (!at) return at;
  size_t from = 1;
  while (from < folder.size()) {
    size_t end = folder.find('/', from);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(from, end - from);
    from = end + 1;
    if (part.empty() && from >= folder.size()) break;  // one trailing separator
    // A real path has none of these; one here would leave the pinned tree.
    if (part.empty() || part == "." || part == "..") {
      errno = EINVAL;
      return FileHandle();
    }
    FileHandle next(::openat(at.native(), part.c_str(), flags));
    if (!next) return next;
    at = std::move(next);
  }
  return at;
}

bool pin_entry(const std::string& path, PinnedEntry& out) {
  const size_t cut = path.rfind('/');
  if (cut == std::string::npos || cut + 1 >= path.size()) {
    errno = EINVAL;
    return false;
  }
  out.name = path.substr(cut + 1);
  if (out.name == "." || out.name == "..") {
    errno = EINVAL;
    return false;
  }
  out.dir = open_folder_pinned(cut == 0 ? "/" : path.substr(0, cut));
  return static_cast<bool>(out.dir);
}

FileHandle open_entry_for_reading(const PinnedEntry& e, FileStatus* seen) {
  FileStatus before;
  if (!stat_entry(e, before)) return FileHandle();
  if (!before.is_regular()) {
    errno = EINVAL;
    return FileHandle();
  }
  // The entry could be swapped between the check and the open: O_NONBLOCK
  // keeps a FIFO from blocking, and the open handle must still be the file
  // that was checked.
  FileHandle fd(::openat(e.dir.native(), e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) return fd;
  FileStatus st;
  if (!status_of(fd, st)) return FileHandle();
  if (!st.is_regular() || !same_file(st, before)) {
    errno = EAGAIN;
    return FileHandle();
  }
  if (seen) *seen = st;
  return fd;
}

bool unlink_entry(const PinnedEntry& e) { return remove_in(e.dir, e.name); }

bool rename_entry_no_replace(const PinnedEntry& e, const FileHandle& to, const std::string& name) {
  return ::renameat2(e.dir.native(), e.name.c_str(), to.native(), name.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace platform
