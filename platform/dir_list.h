// Listing one folder: its entries' names and the types the listing gives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_handle.h"
#include "platform/file_id.h"
#include "platform/file_status.h"

namespace platform {

struct DirEntry {
  std::string name;  // as the listing gives it (bytes)
  FileType type;     // FileType::unknown where the listing does not tell
  // A Windows directory junction (or a volume mounted on a folder): listed
  // as FileType::symlink, so that nothing that must not follow a link
  // follows it, yet walked and shown as the folder it leads to. Never set
  // on POSIX systems.
  bool junction = false;
};

// The entries of a folder in the order the listing returns them, "." and
// ".." left out. The whole listing is read and the folder closed before it
// returns, unless `keep_open` is given: it then receives the open folder,
// for looking the entries up relative to it (file_access.h). Throws
// std::system_error when the folder cannot be opened or read.
std::vector<DirEntry> list_dir(const std::string& folder, FileHandle* keep_open = nullptr);

// The listing of a walk that enters every folder once: the identity of the
// opened folder is added to `entered`, and when it was there already (a
// second path to a folder walked before: a bind mount, say) the folder is
// left unread and nothing is returned. Throws as list_dir does.
std::optional<std::vector<DirEntry>> list_dir_once(const std::string& folder, FileIdSet& entered);

// The two steps of a listing, for a walk that learns the folder's identity
// (status_of) before it reads the entries and then looks them up relative
// to the open folder (status_in), each lookup one component. Opening follows
// links on the way, as list_dir does; both throw std::system_error, naming
// `folder`, when the folder cannot be opened or read. The handle stays the
// caller's and open after the read.
FileHandle open_listing(const std::string& folder);
std::vector<DirEntry> read_listing(const FileHandle& listing, const std::string& folder);

}  // namespace platform
