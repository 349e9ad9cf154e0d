// A copy that appears under its final name only when it is complete: the
// bytes go into an unnamed file in the target folder (or, where the file
// system has none, a hidden temporary name), are flushed to disk, and only
// then is the file linked to its name, which fails when the name exists.
// A copy that fails or is killed leaves nothing under the final name.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

// Copies the open regular file `src` (whose status is `st`: its permission
// bits and access and modification times are kept) into the folder `dir`
// under `name`. False with errno set (the failed call and the system's
// text on standard error); nothing is then left under `name`, and no
// temporary file either unless the process dies.
bool copy_to_new_name(int src, const struct stat& st, int dir, const std::string& name);

// Flushes a folder's entries; file systems that refuse fsync on a folder
// keep the file flushed all the same.
void sync_folder(int dir);

}  // namespace platform
