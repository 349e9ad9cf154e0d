// Looking files up and opening them: the status of a path or of a name in an
// open folder, folders opened for looking names up in them, files opened for
// reading, and names removed from a folder. Failures return false (or an
// empty handle) with errno set, for the caller to word.
#pragma once

#include <string>

#include "platform/file_handle.h"
#include "platform/file_status.h"

namespace platform {

// Whether a link at the end of a path is followed.
enum class Links { follow, no_follow };

// The status of what the path names.
bool status_of_path(const std::string& path, Links links, FileStatus& out);

// The status of the entry `name` (one component) of the open folder.
bool status_in(const FileHandle& folder, const char* name, Links links, FileStatus& out);

// The status of the open file or folder.
bool status_of(const FileHandle& file, FileStatus& out);

// Opens a folder for looking its entries up (not for reading its listing);
// links on the way are followed, as for any folder name the user gives.
FileHandle open_folder(const std::string& folder);

// Opens the path for reading without following a link at its end, without
// blocking (a FIFO swapped in after a type check) and without making a
// terminal the controlling one. The caller checks the opened file's type.
FileHandle open_for_reading_no_follow(const std::string& path);

// Opens the entry `name` (one component) of the open folder for reading, as
// open_for_reading_no_follow opens a path.
FileHandle open_for_reading_in(const FileHandle& folder, const char* name);

// Removes the entry `name` from the open folder (not a folder itself).
bool remove_in(const FileHandle& folder, const std::string& name);

}  // namespace platform
