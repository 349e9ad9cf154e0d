// What the system says about a path without opening it: which file it names,
// whether its file system takes writes, and whether this process may write
// it. Nothing here opens the file, so it is safe on the database's own files
// (closing another descriptor of them would drop SQLite's locks).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// One file on one file system: device and inode.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file the path names now (links followed); none when nothing is there.
std::optional<FileIdentity> file_identity(const std::string& path);

// True when the file system holding the path is mounted read-only.
bool on_read_only_file_system(const std::string& path);

// The error (errno) that writing the path would meet for lack of permission
// under this process's effective ids and capabilities, 0 when permitted or
// when the path cannot be checked.
int write_permission_error(const std::string& path);

}  // namespace platform
