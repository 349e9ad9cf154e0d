// Stage 3 of a scan: SHA-512 digests of the recorded files that have none yet
// or whose last attempt failed.
#pragma once

#include <string>

class Db;
struct Reporter;

// The SHA-512 of the file's content as 128 lower-case hexadecimal digits,
// read in chunks of OneMB; "error" (and one log entry "生成校验码", "失败",
// its real path) when the file cannot be opened or read, or is no regular
// file.
std::string Fn_HashCheckSum(Reporter& reporter, const std::string& filename);

// Digests every row under the folder key current_scan whose digest is absent
// or "error"; status texts begin with Fn_Scan_Status_Msg(current_scan).
void Fn_HashCheckSum_Dir(Db& db, Reporter& reporter, const std::string& current_scan);
