// Stage 3 of a scan: SHA-512 digests of the recorded files that have none yet
// or whose last attempt failed.
#pragma once

#include <string>

namespace store {
class Db;
struct Reporter;
}  // namespace store

namespace scan {

// The digest as hash_file gives it; store::kFailedDigest (and one log entry
// "生成校验码", "失败", its real path) when it failed, and "" when the file
// changed while it was read (nothing to store).
std::string recorded_digest(store::Reporter& reporter, const std::string& filename);

// Digests every row under the folder key current_scan whose digest is absent
// or store::kFailedDigest; status texts begin with scan_status_prefix(current_scan). The
// files are read and hashed on every core; the results are written, logged
// and committed here in the rows' order, and the reporter is kept alive while
// it waits for them.
void hash_folder(store::Db& db, store::Reporter& reporter, const std::string& current_scan);

}  // namespace scan
