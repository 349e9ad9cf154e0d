// The listings of main folders without a window: the marked folders,
// the child folders of a folder that hold counted duplicates, their
// statistics with progress texts, and the order of the rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/value.h"

namespace store {
class Db;
struct Reporter;
}  // namespace store

namespace cleanup {

// A listed folder: its folder key (given to folder_statistics) and the name
// it is listed by (the key itself among the marked folders, the folder's own
// name among a folder's children).
struct MasterFolder {
  std::string key;
  std::string name;
};

// Sort record of one row: (duplicate size, duplicate count, sub-folder
// count, total size, listed name); absent sizes are 0.
struct MasterRecord {
  int64_t dup_size = 0;
  int64_t dup_count = 0;
  int64_t subdir_count = 0;
  int64_t filesize_sum = 0;
  std::string name;
};

// True once a newer request has taken over the list being built.
using Overtaken = std::function<bool()>;

// Every marked folder, its key in both fields.
std::vector<MasterFolder> master_home_folders(store::Db& db);

// The immediate child folders of folder whose subtree holds a counted duplicate.
std::vector<MasterFolder> master_child_folders(store::Db& db, const std::string& folder, int64_t filesize_min);

// The start text of a listing of folder_total folders for folder.
std::string master_start_text(const std::string& folder, size_t folder_total);

// Statistics of each folder in listing order (folder_statistics with the
// minimum size filesize_min), with the
// start text, a progress text and commit every 1000 folders, and the end
// text left to the caller. Returns nothing when overtaken after a redraw.
std::optional<std::vector<MasterRecord>> master_statistics(store::Db& db, store::Reporter& rep,
                                                           const std::string& start_text,
                                                           const std::vector<MasterFolder>& folders,
                                                           int64_t filesize_min, const Overtaken& overtaken);

// Descending order of the whole record, field by field.
void master_sort(std::vector<MasterRecord>& records);

// The end text of a listing.
std::string master_end_text(const std::string& start_text, size_t listed_count);

// The folder that "↑.." goes to from the folder view of current: "main"
// when current is a marked folder, else its parent's key.
std::string master_up_target(store::Db& db, const std::string& current);

}  // namespace cleanup
