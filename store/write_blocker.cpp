// Telling permissions, a read-only file system and a full disk apart.
#include "store/write_blocker.h"

#include <sqlite3.h>

#include <cerrno>

#include "platform/path_state.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/error_text.h"

namespace store {

WriteBlocker database_write_blocker(const std::string& path, int code, int system_errno) {
  const std::string folder = platform::dir_name(path);
  const int primary = code & 0xff;
  // SQLite reports a read-only mount as a file it cannot open, or open for
  // writing, with whatever errno its last attempt left: the mount flag says it.
  if (platform::on_read_only_file_system(folder) || system_errno == EROFS) return WriteBlocker::read_only_file_system;
  if (primary == SQLITE_FULL || platform::is_disk_full_error(system_errno)) return WriteBlocker::disk_full;
  if (system_errno == EACCES || system_errno == EPERM) return WriteBlocker::permission;
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN) {
    // The file, or the folder where the log and index are made, may not
    // be written by this process.
    const bool file_denied = platform::exists(path) && platform::write_permission_error(path) != 0;
    if (primary != SQLITE_CANTOPEN || file_denied || platform::write_permission_error(folder) != 0)
      return WriteBlocker::permission;
  }
  return WriteBlocker::none;
}

WriteBlocker database_write_blocker(Db& db, const DbError& e) {
  // SQLite gives the system's own code: errno, or a Windows error code.
  return database_write_blocker(db.path(), e.code(),
                                platform::errno_of_system_error(sqlite3_system_errno(db.handle())));
}

WriteBlocker read_only_cause(Db& db) {
  return platform::on_read_only_file_system(db.path()) ? WriteBlocker::read_only_file_system : WriteBlocker::permission;
}

bool is_damaged_database(const DbError& e) {
  const int primary = e.code() & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace store
