// Stage 3 of a scan: SHA-512 digests of the recorded files that have none yet
// or whose last attempt failed.
#pragma once

#include <time.h>

#include <atomic>
#include <cstdint>
#include <string>

class Db;
struct Reporter;

// The digest of one file and what was seen of it.
struct FileDigest {
  std::string digest;   // 128 hexadecimal digits; "error" when failed; empty when changed
  bool failed = false;  // could not be opened or read, or is no regular file
  bool changed = false; // its size or modification time moved while it was read
  std::string reason;   // why it failed, for the log
  int64_t size = 0;     // size and modification time at the end of the read
  struct timespec mtime {};
};

// The SHA-512 of the file's content as 128 lower-case hexadecimal digits,
// read in chunks of OneMB. Anything but a regular file (a FIFO, a device,
// a link) fails without being opened. Uses no reporter and no database, so
// it may run on any thread. Once *cancel (when given) is true, the read
// ends at its next chunk and the file counts as failed: for results nobody
// will take any more.
FileDigest Fn_HashCheckSum_File(const std::string& filename, const std::atomic<bool>* cancel = nullptr);

// The digest as Fn_HashCheckSum_File gives it; "error" (and one log entry
// "生成校验码", "失败", its real path) when it failed, and "" when the file
// changed while it was read (nothing to store).
std::string Fn_HashCheckSum(Reporter& reporter, const std::string& filename);

// Digests every row under the folder key current_scan whose digest is absent
// or "error"; status texts begin with Fn_Scan_Status_Msg(current_scan). The
// files are read and hashed on every core; the results are written, logged
// and committed here in the rows' order, and the reporter is kept alive while
// it waits for them.
void Fn_HashCheckSum_Dir(Db& db, Reporter& reporter, const std::string& current_scan);
