// Moving a file without ever replacing anything at the target, also across
// file systems, working on the file's pinned folder handle.
#pragma once

#include <string>

#include "platform/file_handle.h"
#include "platform/file_status.h"
#include "platform/pinned_path.h"

namespace cleanup {

// Moves the entry src, whose checked status is st, into the folder handle
// `to` under `name`. Fails (false, with the user's reason in Chinese in
// *error, and the failed call with the system's text on standard error)
// when anything of that name exists there, also when it appears during the
// move. On one file system a single rename that refuses to replace; across
// file systems a copy that gets its name only when complete and flushed
// (with access and modification times and permission bits), then the
// source removed. A failed or killed copy leaves the source and nothing
// under the name; a source that cannot be removed (or was replaced
// meanwhile) stays, and the copy is taken back.
bool move_entry_no_replace(const platform::PinnedEntry& src, const platform::FileStatus& st,
                           const platform::FileHandle& to, const std::string& name, std::string* error = nullptr);

// The same for two paths; src's folder is reached without following links.
bool move_no_replace(const std::string& src, const std::string& dst, std::string* error = nullptr);

// The archive move: the entry src (status st, a regular file) into the
// folder purge_dir under its own name. The folder must exist and be a
// folder and the name must be free in it.
bool archive_move(const platform::PinnedEntry& src, const platform::FileStatus& st, const std::string& purge_dir,
                  std::string* error = nullptr);
bool archive_move(const std::string& src, const std::string& purge_dir, std::string* error = nullptr);

}  // namespace cleanup
