// The scan as one work function, and the recount with its cache purge.
#include "scan/scan_run.h"

#include "scan/dup_finder.h"
#include "scan/hash.h"
#include "scan/scan_dir.h"
#include "store/path_stat.h"

std::string Fn_Scan_Run(Db& db, Reporter& reporter, const std::string& folder_key, int64_t filesize_min,
                        const std::function<void()>& before_recount) {
  Fn_Scan_Dir(db, reporter, folder_key);
  Fn_HashCheckSum_Dir(db, reporter, folder_key);
  if (before_recount) before_recount();
  const std::string status_msg = Fn_Scan_Status_Msg(folder_key) + "4/4 ";
  Fn_Recount(db, reporter, filesize_min, status_msg);
  return status_msg;
}

void Fn_Recount(Db& db, Reporter& reporter, int64_t filesize_min, const std::string& status_msg) {
  Fn_DupFinder(db, reporter, filesize_min, status_msg);
  Fn_Path_stat_del_all(db);
}
