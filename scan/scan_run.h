// The scan of one marked folder as one work function, and the recount that
// the un-marking and the minimum-size change run on their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace store {
class Db;
class IndexPause;
struct Reporter;
}  // namespace store

namespace scan {

// The scan of the marked folder folder_key, in four stages:
//
//   1/4 walk the folder               ┐ record_folder
//   2/4 record new and changed files  ┘
//   3/4 digest what has no digest       hash_folder
//       ── before_recount() ──          (the caller drops its folder views here)
//   4/4 recount every duplicate       ┐ recount
//       empty the statistics cache    ┘
//
// Duplicates are counted among files of at least filesize_min bytes. Returns
// the prefix of the scan's status texts as it stands at the end
// ("扫描 <folder_key> -> 4/4 "); the caller shows it with " 已完成。" once it
// has put its own state back. Throws when a stage fails as a whole (the
// folder cannot be listed, the database cannot be written).
std::string run_scan(store::Db& db, store::Reporter& reporter, const std::string& folder_key, int64_t filesize_min,
                     const std::function<void()>& before_recount = {});

// Recounts every duplicate (status texts begin with status_msg) and empties
// the statistics cache, whose counts the recount has made stale. tag_index:
// as for count_duplicates.
void recount(store::Db& db, store::Reporter& reporter, int64_t filesize_min, const std::string& status_msg = "",
             store::IndexPause* tag_index = nullptr);

}  // namespace scan
