// Path identity, read-only file systems and write permission, by stat,
// statvfs and access.
#include "platform/path_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool on_read_only_file_system(const std::string& path) {
  struct statvfs vfs {};
  return ::statvfs(path.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

int write_permission_error(const std::string& path) {
  // The effective ids, as the open itself would use them.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  return errno == EACCES || errno == EPERM ? errno : 0;
}

int errno_of_system_error(int code) { return code; }

bool is_disk_full_error(int err) { return err == ENOSPC || err == EDQUOT; }

}  // namespace platform
