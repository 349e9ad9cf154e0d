// The digest of one file: SHA-512 of its content, read in chunks, with the
// size and modification time seen at the end of the read.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/file_status.h"

namespace scan {

class FolderCursor;

// The digest of one file and what was seen of it.
struct FileDigest {
  std::string digest;    // 128 hexadecimal digits; store::kFailedDigest when failed; empty when changed
  bool failed = false;   // could not be opened or read, or is no regular file
  bool changed = false;  // its size or modification time moved while it was read
  std::string reason;    // why it failed, for the log
  int64_t size = 0;      // size and modification time at the end of the read
  platform::FileTime mtime;
};

// The SHA-512 of the file's content as 128 lower-case hexadecimal digits,
// read in chunks of kOneMB. Anything but a regular file (a FIFO, a device,
// a link) fails without being opened. Uses no reporter and no database, so
// it may run on any thread. Once *cancel (when given) is true, the read
// ends at its next chunk and the file counts as failed: for results nobody
// will take any more.
// With `folders`, the file is looked up and opened relative to its folder,
// which stays open there for the next file.
FileDigest hash_file(const std::string& filename, const std::atomic<bool>* cancel = nullptr,
                     FolderCursor* folders = nullptr);

}  // namespace scan
