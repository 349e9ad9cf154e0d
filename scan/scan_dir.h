// Stages 1 and 2 of a scan: walk a marked folder, then bring its target_file
// rows up to date (add new files, reset the digest of changed ones, stamp
// every file seen with the scan tag, delete the rows of files not seen).
#pragma once

#include <string>
#include <vector>

namespace store {
class Db;
class IndexPause;
struct Reporter;
}  // namespace store

namespace scan {

// The prefix of every status text of the scan of current_scan.
std::string scan_status_prefix(const std::string& current_scan);

// Stage 1: walks the folder `path` depth first and returns the real path of
// every entry that is not a folder (links to folders are not entered and
// count as entries), in walk order. Progress texts begin with status_msg. A
// sub-folder that fails is logged ("扫描目录", "失败", its path) and skipped;
// a failure to list `path` itself reaches the caller. Each folder (device and
// inode) is entered once: a second path to one (a bind mount) is logged
// ("扫描目录", "跳过", its path) and skipped, so its files are recorded once.
// The folders are listed ahead on worker threads (many round trips in
// flight on a network share); the order, the texts and the log entries are
// those of a walk that lists one folder after another, and the reporter is
// kept alive by time between them.
std::vector<std::string> walk_folder(store::Reporter& reporter, const std::string& path, const std::string& status_msg);

// Stages 1 and 2 for the folder key current_scan; its status texts begin with
// scan_status_prefix(current_scan). The files of db's connection and the
// writer lock file (OwnFiles) are never recorded, under whatever path the
// walk found them. Stage 2 stamps every row it sees, so when those are many
// the scan-tag index is set aside: in tag_index, which the caller then
// restores, or else for stage 2 alone.
void record_folder(store::Db& db, store::Reporter& reporter, const std::string& current_scan,
                   store::IndexPause* tag_index = nullptr);

}  // namespace scan
