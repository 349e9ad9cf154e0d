// Files reached through a handle of their folder: the folder is opened one
// component at a time from the root without following any link, so that a
// folder renamed or replaced by a link after a list was made can never
// redirect a removal or a move to another place. Every later step (stat,
// open, remove, rename, link) works on that handle and the entry's own name.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/unique_fd.h"

namespace platform {

// The folder of an absolute path, opened without following links on the
// way (a link, ".", ".." or an empty component fails with ELOOP, EINVAL or
// ENOTDIR). Empty handle and errno set on failure.
UniqueFd open_folder_pinned(const std::string& folder);

// A file entry: its folder's handle and its own name.
struct PinnedEntry {
  UniqueFd dir;
  std::string name;
};
// The entry of an absolute file path; false with errno set when its folder
// cannot be opened pinned or the name is empty.
bool pin_entry(const std::string& path, PinnedEntry& out);

// The entry's own status, links not followed (fstatat AT_SYMLINK_NOFOLLOW).
bool stat_entry(const PinnedEntry& e, struct stat& st);

// Opens the entry for reading without following a link and without
// blocking; fails (EINVAL) when it is not a regular file. No special file
// is ever opened for reading: the type is checked before the open.
UniqueFd open_entry_for_reading(const PinnedEntry& e, struct stat* st = nullptr);

// Removes the entry (unlinkat).
bool unlink_entry(const PinnedEntry& e);

// Renames the entry to `name` in the folder `to`, failing when that name
// exists (renameat2 RENAME_NOREPLACE); errno EXDEV across file systems.
bool rename_entry_no_replace(const PinnedEntry& e, int to, const std::string& name);

// The same file: one device, one inode.
inline bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace platform
