// The part of pinned paths that needs no system call of its own.
#include "platform/pinned_path.h"

#include "platform/file_access.h"

namespace platform {

bool stat_entry(const PinnedEntry& e, FileStatus& st) { return status_in(e.dir, e.name.c_str(), Links::no_follow, st); }

}  // namespace platform
