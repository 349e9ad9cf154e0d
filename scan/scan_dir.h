// Stages 1 and 2 of a scan: walk a marked folder, then bring its target_file
// rows up to date (add new files, reset the digest of changed ones, stamp
// every file seen with the scan tag, delete the rows of files not seen).
#pragma once

#include <string>
#include <vector>

class Db;
struct Reporter;

// Stage 1: walks the folder `path` depth first, appending the real path of
// every entry that is not a folder to scan_state.scandir_list (links to
// folders are not entered and count as entries). Returns that list. A
// sub-folder that fails is logged ("扫描目录", "失败", its path) and skipped;
// a failure to list `path` itself reaches the caller.
std::vector<std::string>& scandirdeep(Reporter& reporter, const std::string& path);

// Stages 1 and 2 for the folder key current_scan; sets scan_state.status_msg
// to the scan's prefix.
void Fn_Scan_Dir(Db& db, Reporter& reporter, const std::string& current_scan);
