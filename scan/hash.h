// Stage 3 of a scan: SHA-512 digests of the recorded files that have none yet
// or whose last attempt failed.
#pragma once

#include <string>

class Db;
struct Reporter;

// What the digest of one file came to: its digest, or a failure.
struct FileDigest {
  std::string digest;  // 128 lower-case hexadecimal digits when !failed
  bool failed = false;
};

// The digest of one file, without logging: safe on any thread, since it
// touches neither the window nor the database.
FileDigest file_digest(const std::string& filename);

// The SHA-512 of the file's content as 128 lower-case hexadecimal digits,
// read in chunks of OneMB; "error" (and one log entry "生成校验码", "失败",
// its real path) when the file cannot be opened or read, or is no regular
// file.
std::string Fn_HashCheckSum(Reporter& reporter, const std::string& filename);

// Digests every row under the folder key current_scan whose digest is absent
// or "error"; status texts begin with scan_state.status_msg. The files are
// read and hashed on every core; the results are written, logged and
// committed here in the rows' order, and the reporter is kept alive while
// it waits for them.
void Fn_HashCheckSum_Dir(Db& db, Reporter& reporter, const std::string& current_scan);
