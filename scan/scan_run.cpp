// The scan as one work function, and the recount with its cache purge.
#include "scan/scan_run.h"

#include "scan/dup_finder.h"
#include "scan/hash.h"
#include "scan/scan_dir.h"
#include "store/db.h"
#include "store/index_pause.h"
#include "store/path_stat.h"
#include "store/reporter.h"

namespace scan {

std::string run_scan(store::Db& db, store::Reporter& reporter, const std::string& folder_key, int64_t filesize_min,
                     const std::function<void()>& before_recount) {
  // The log is checkpointed between operations, not inside their stages,
  // and a long statement still lets the window redraw.
  const store::CheckpointPause no_checkpoint(db);
  const store::SmallCache small_cache(db);
  const store::StatementRedraw redraw(db, [&reporter] { reporter.redraw(); });
  // Stage 2 stamps every row it sees and the recount every duplicate: the
  // scan-tag index, when set aside, is built once after both.
  store::IndexPause tag_index(db, {"scan_tag_idx"});
  record_folder(db, reporter, folder_key, &tag_index);
  hash_folder(db, reporter, folder_key);
  if (before_recount) before_recount();
  std::string status_msg = scan_status_prefix(folder_key) + "4/4 ";
  recount(db, reporter, filesize_min, status_msg, &tag_index);
  return status_msg;
}

void recount(store::Db& db, store::Reporter& reporter, int64_t filesize_min, const std::string& status_msg,
             store::IndexPause* tag_index) {
  // The purge commits too: the recount's log is checkpointed after it.
  const store::CheckpointPause no_checkpoint(db);
  count_duplicates(db, reporter, filesize_min, status_msg, tag_index);
  store::clear_folder_statistics(db);
}

}  // namespace scan
