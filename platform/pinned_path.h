// Files reached through a handle of their folder: the folder is opened one
// component at a time from the root without following any link, so that a
// folder renamed or replaced by a link after a list was made can never
// redirect a removal or a move to another place. Every later step (status,
// open, remove, rename, link) works on that handle and the entry's own name.
#pragma once

#include <string>

#include "platform/file_handle.h"
#include "platform/file_status.h"

namespace platform {

// The folder of an absolute path, opened without following links on the
// way (a link, ".", ".." or an empty component fails with ELOOP, EINVAL or
// ENOTDIR). Empty handle and errno set on failure.
FileHandle open_folder_pinned(const std::string& folder);

// A file entry: its folder's handle and its own name.
struct PinnedEntry {
  FileHandle dir;
  std::string name;
};
// The entry of an absolute file path; false with errno set when its folder
// cannot be opened pinned or the name is empty.
bool pin_entry(const std::string& path, PinnedEntry& out);

// The entry's own status, links not followed.
bool stat_entry(const PinnedEntry& e, FileStatus& st);

// Opens the entry for reading without following a link and without
// blocking; fails (EINVAL) when it is not a regular file. No special file
// is ever opened for reading: the type is checked before the open.
FileHandle open_entry_for_reading(const PinnedEntry& e, FileStatus* st = nullptr);

// Removes the entry.
bool unlink_entry(const PinnedEntry& e);

// Renames the entry to `name` in the folder `to`, failing when that name
// exists (never replacing it); errno EXDEV across file systems.
bool rename_entry_no_replace(const PinnedEntry& e, const FileHandle& to, const std::string& name);

}  // namespace platform
