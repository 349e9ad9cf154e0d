// The duplicate recount over the whole database (stage 4 of a scan, and after
// every un-marking and every change of the minimum file size).
#pragma once

#include <cstdint>
#include <string>

namespace store {
class Db;
class IndexPause;
struct Reporter;
}  // namespace store

namespace scan {

// Writes into dup_count of every row whose digest at least two rows of size
// >= filesize_min share (digest "error" aside) the size of that group, and 1
// into the former duplicates that are in no such group any more. Status texts
// begin with status_msg; commits every 1000 groups and at the end. When the
// rows written are many, the scan-tag index is set aside for the recount
// (tag_index: one the caller already holds, perhaps paused) and built again
// before the last text.
void count_duplicates(store::Db& db, store::Reporter& reporter, int64_t filesize_min,
                      const std::string& status_msg = "", store::IndexPause* tag_index = nullptr);

}  // namespace scan
