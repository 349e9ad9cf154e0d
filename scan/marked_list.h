// The list of marked folders as data: one entry per target_path row with
// its statistics, in display order, and the texts of its row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace store {
class Db;
}  // namespace store

namespace scan {

struct MarkedFolder {
  int64_t dup_size = 0;      // bytes of the counted duplicates in the subtree
  int64_t dup_count = 0;     // counted duplicate files
  int64_t filesize_sum = 0;  // bytes of the recorded files
  int64_t file_count = 0;
  int64_t alldir_count = 0;        // folders holding recorded files
  int64_t hashchecksum_count = 0;  // files with a digest other than "error"
  std::string path_dup_rate;       // "28%"
  std::string pathname;            // the folder key
};

// "0%" without files; else the truncated dup_count / file_count * 100 (in
// that order of operations) followed by "%".
std::string path_dup_rate(int64_t dup_count, int64_t file_count);

// Every marked folder (statistics through folder_statistics), largest
// duplicate size first; ties by the following values, all descending.
std::vector<MarkedFolder> marked_folders(store::Db& db, int64_t filesize_min);

// The eight texts of an entry's row, in column order.
std::vector<std::string> marked_row_values(const MarkedFolder& e);

// Removes a mark: deletes the target_file rows of the folder's subtree and the
// folder's target_path row, then commits.
void unmark_folder(store::Db& db, const std::string& pathname);

}  // namespace scan
