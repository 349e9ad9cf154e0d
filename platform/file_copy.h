// A copy that appears under its final name only when it is complete: the
// bytes go into an unnamed file in the target folder (or, where the file
// system has none, a hidden temporary name), are flushed to disk, and only
// then is the file linked to its name, which fails when the name exists.
// A copy that fails or is killed leaves nothing under the final name.
#pragma once

#include <string>

#include "platform/file_handle.h"
#include "platform/file_status.h"

namespace platform {

// Copies the open regular file `src` (whose status is `st`: its permission
// bits and access and modification times are kept) into the folder `dir`
// under `name`. False with errno set (the failed call and the system's
// text on standard error); nothing is then left under `name`, and no
// temporary file either unless the process dies.
bool copy_to_new_name(const FileHandle& src, const FileStatus& st, const FileHandle& dir, const std::string& name);

// Flushes a folder's entries; file systems that refuse to flush a folder
// keep the file flushed all the same.
void sync_folder(const FileHandle& dir);

}  // namespace platform
