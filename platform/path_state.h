// What the system says about a path without opening it: whether its file
// system takes writes, and whether this process may write it (which file it
// names is file_id_of, platform/file_id.h). Nothing here opens the file, so it is safe on the database's own files
// (closing another descriptor of them would drop SQLite's locks).
#pragma once

#include <string>

namespace platform {

// True when the file system holding the path is mounted read-only.
bool on_read_only_file_system(const std::string& path);

// The error (errno) that writing the path would meet for lack of permission
// under this process's effective ids and capabilities, 0 when permitted or
// when the path cannot be checked.
int write_permission_error(const std::string& path);

// The errno value of an error number a library took from the system's own
// calls (sqlite3_system_errno, say): the number itself where the system
// reports errno values, the nearest errno of a Windows error code on Windows
// (0 for a Windows code that has none, and for 0).
int errno_of_system_error(int code);

// True when the error (errno) says a write found no room: the disk is full,
// or the user's quota is used up where the system has quotas.
bool is_disk_full_error(int err);

}  // namespace platform
