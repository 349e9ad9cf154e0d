// Folder statistics of a subtree (pathinfo) and their cache in path_stat.
#pragma once

#include <cstdint>
#include <string>

#include "store/value.h"

namespace store {

class Db;

// The eight values of a folder's subtree, in pathinfo order. Sums over no
// rows are absent (kNoValue).
struct FolderStatistics {
  int64_t dup_count = 0;           // 0 counted duplicates
  Value dup_size;                  // 1 their size
  int64_t subdir_count = 0;        // 2 immediate sub-folders holding files
  int64_t alldir_count = 0;        // 3 folders holding files
  int64_t file_count = 0;          // 4 files
  Value filesize_sum;              // 5 their size
  int64_t hashchecksum_count = 0;  // 6 files with a digest other than "error"
  Value filesize_curr_sum;         // 7 size of the folder's own files
};

// Cached lookup; on a miss computes the duplicates with filesize_min (the
// minimum size in force), stores one path_stat row and commits.
FolderStatistics folder_statistics(Db& db, const std::string& path_name, int64_t filesize_min);
void clear_folder_statistics(Db& db);

}  // namespace store
