// The scan as one work function, and the recount with its cache purge.
#include "scan/scan_run.h"

#include "scan/dup_finder.h"
#include "scan/hash.h"
#include "scan/scan_dir.h"
#include "store/db.h"
#include "store/index_pause.h"
#include "store/path_stat.h"
#include "store/reporter.h"

std::string Fn_Scan_Run(Db& db, Reporter& reporter, const std::string& folder_key, int64_t filesize_min,
                        const std::function<void()>& before_recount) {
  // The log is checkpointed between operations, not inside their stages,
  // and a long statement still lets the window redraw.
  const CheckpointPause no_checkpoint(db);
  const SmallCache small_cache(db);
  const StatementRedraw redraw(db, [&reporter] { reporter.redraw(); });
  // Stage 2 stamps every row it sees and the recount every duplicate: the
  // scan-tag index, when set aside, is built once after both.
  IndexPause tag_index(db, {"scan_tag_idx"});
  Fn_Scan_Dir(db, reporter, folder_key, &tag_index);
  Fn_HashCheckSum_Dir(db, reporter, folder_key);
  if (before_recount) before_recount();
  const std::string status_msg = Fn_Scan_Status_Msg(folder_key) + "4/4 ";
  Fn_Recount(db, reporter, filesize_min, status_msg, &tag_index);
  return status_msg;
}

void Fn_Recount(Db& db, Reporter& reporter, int64_t filesize_min, const std::string& status_msg,
                IndexPause* tag_index) {
  // The purge commits too: the recount's log is checkpointed after it.
  const CheckpointPause no_checkpoint(db);
  Fn_DupFinder(db, reporter, filesize_min, status_msg, tag_index);
  Fn_Path_stat_del_all(db);
}
