// Duplicate recount.
#include "scan/dup_finder.h"

#include "scan/scan_state.h"
#include "scan/scan_tag.h"
#include "store/db.h"
#include "store/format.h"
#include "store/reporter.h"
#include "store/store.h"

void Fn_DupFinder(Db& db, Reporter& reporter) {
  // The tag tells the rows this recount wrote from the former duplicates, so
  // it must be one that no row carries yet.
  const std::string tag = Fn_New_Scan_Tag(db, [&reporter] { reporter.keep_alive(); });
  const CheckpointPause no_checkpoint(db);
  const StatementRedraw redraw(db, [&reporter] { reporter.redraw(); });
  db.fit_cache();
  reporter.status(scan_state.status_msg + "正在重置重复文件数据");

  const int64_t filesize_min = store.filesize_min;
  const Rows groups = db.query(
      "select hashchecksum, count(hashchecksum) cm from target_file where filesize >= ?  and hashchecksum <> 'error' "
      "group by hashchecksum having cm >1;",
      {filesize_min});
  const auto n = static_cast<int64_t>(groups.size());
  int64_t i = 1;
  for (const Row& g : groups) {
    db.execute("update target_file set dup_count =?, scan_tag = ?  where hashchecksum=?", {g[1], tag, g[0]});
    if (i % 1000 == 0) {
      reporter.status(scan_state.status_msg + "正在更新重复文件数量，" + Fn_FormatComma(Value(i)) + "个文件，共" +
                      Fn_FormatComma(Value(n)) + "，已完成" + std::to_string(100 * i / n) + "% ...");
      db.commit();
    }
    ++i;
  }
  db.execute(
      "update target_file set dup_count = 1 where scan_tag <> ? and dup_count > 1 and filesize >= ? and hashchecksum <> "
      "'error';",
      {tag, filesize_min});
  db.commit();
  reporter.status(scan_state.status_msg + "重复文件数量更新完成。");
}
