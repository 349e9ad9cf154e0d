// The delete and archive run without a window: the per-file unit for each
// path, its log entry, progress texts, the cache drop of every touched
// folder and its ancestors, and the end text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cleanup/clean_operation.h"

namespace store {
class Db;
struct Reporter;
}  // namespace store

namespace cleanup {

struct CleanResult {
  int64_t done_counter = 0;  // files processed in full (when db_unwritable, the last ones recorded no more)
  int64_t fail_counter = 0;  // files whose unit failed at any step
  bool db_locked = false;    // another program held the database's write lock: files from then on were refused
  // The database took no more writes (a full disk, say): its commit failed
  // or SQLite rolled the transaction back. The run ended there, and the
  // files done since the last good commit are gone from disk but still
  // recorded.
  bool db_unwritable = false;
  int64_t left_counter = 0;  // files not reached because the run ended early
};

// Runs the loop over files for the operation. purge_dir
// is read at every move, so an archive folder saved during the run takes
// effect for the rest of it. Returns the counts; the caller shows them.
// Each file's outcome is logged as soon as it is known. A file's database
// step is one savepoint, whole or not at all; every 10th file, the changes
// are committed with the cache drop of the folders they touched. A database
// that takes no more writes ends the run, its uncommitted changes rolled
// back.
//
// A file is deleted or moved only through its folder opened without links,
// while it is still the file its row records and while the database's
// write lock is held. A delete also needs another recorded copy that stays:
// a different file (device and inode) that exists as recorded and holds the
// same bytes, compared right before the removal. An archive is refused
// when another listed copy is the same file under a second name. A refused
// file fails like one gone from disk. verify_content is false only for the
// benchmark's figure without the comparison.
CleanResult clean_files(store::Db& db, store::Reporter& rep, const std::vector<std::string>& files,
                        CleanOperation operation, const std::optional<std::string>& purge_dir,
                        bool verify_content = true);

// The message shown after a run that found the database locked.
std::string clean_locked_text(CleanOperation operation);

// The texts of a run.
std::string clean_question_title(CleanOperation operation);
std::string clean_question_text(CleanOperation operation, size_t count);
std::string clean_result_title(CleanOperation operation);
std::string clean_result_text(const CleanResult& r);
// The result text after a run that could not write the database.
std::string clean_unwritable_text(CleanOperation operation, const CleanResult& r);

}  // namespace cleanup
