// Duplicate recount.
#include "scan/dup_finder.h"

#include <algorithm>

#include "scan/scan_tag.h"
#include "store/db.h"
#include "store/duplicate.h"
#include "store/format.h"
#include "store/index_pause.h"
#include "store/reporter.h"

namespace {

// Groups are written a thousand at a time: each batch ends at a progress
// text and a commit.
constexpr int64_t kBatch = 1000;

// Numbers the groups in the order the group query returns them; the
// numbering decides which groups share a commit, and nothing else.
void load_groups(Db& db, int64_t filesize_min) {
  db.execute("drop table if exists temp.dup_groups");
  db.execute("create temp table dup_groups (seq integer primary key, hashchecksum text not null, cm integer not null)");
  // The groups of "select hashchecksum, count(hashchecksum) cm from
  // target_file where filesize >= ? and hashchecksum <> 'error' group by
  // hashchecksum having cm > 1". Only a digest that at least two rows share
  // can form a group; those are found in the digest index alone, so the
  // rows' sizes are read only for them rather than for every row of the
  // table. The groups are taken in the order of their first row in the
  // table: the rows that one commit writes then lie closer together, and
  // the commit writes fewer pages.
  db.execute(
      "insert into temp.dup_groups (hashchecksum, cm) "
      "select hashchecksum, count(hashchecksum) cm from target_file "
      "where hashchecksum in (select hashchecksum from target_file where hashchecksum is not null "
      "group by hashchecksum having count(*) > 1) "
      "and filesize >= ?  and hashchecksum <> 'error' group by hashchecksum having cm >1 order by min(rowid);",
      {filesize_min});
}

}  // namespace

void Fn_DupFinder(Db& db, Reporter& reporter, int64_t filesize_min, const std::string& status_msg,
                  IndexPause* tag_index) {
  // The tag tells the rows this recount wrote from the former duplicates, so
  // it must be one that no row carries yet.
  const std::string tag = Fn_New_Scan_Tag(db, [&reporter] { reporter.keep_alive(); });
  const CheckpointPause no_checkpoint(db);
  const StatementRedraw redraw(db, [&reporter] { reporter.redraw(); });
  db.fit_cache();
  reporter.status(status_msg + "正在重置重复文件数据");

  load_groups(db, filesize_min);
  const Row totals = db.query_one("select count(*), total(cm) from temp.dup_groups");
  const int64_t n = as_int(totals[0]);
  // Every row of a group gets the recount's tag.
  IndexPause own_tag_index(db, {"scan_tag_idx"});
  if (!tag_index) tag_index = &own_tag_index;
  tag_index->pause_if_worth(static_cast<int64_t>(std::get<double>(totals[1])));
  // Every row of a batch's digests at once, looked up through the digest
  // index as one statement per group would.
  for (int64_t first = 1; first <= n; first += kBatch) {
    const int64_t last = std::min(n, first + kBatch - 1);
    db.execute(
        "update target_file set dup_count = g.cm, scan_tag = ? from temp.dup_groups g "
        "where g.seq between ? and ? and target_file.hashchecksum = g.hashchecksum",
        {tag, first, last});
    if (last % kBatch == 0) {
      reporter.status(status_msg + "正在更新重复文件数量，" + Fn_FormatComma(Value(last)) + "个文件，共" +
                      Fn_FormatComma(Value(n)) + "，已完成" + std::to_string(100 * last / n) + "% ...");
      db.commit();
    }
  }
  db.execute(
      "update target_file set dup_count = 1 where scan_tag <> ? and " + Dup_Criterion_SQL,
      {tag, filesize_min});
  db.commit();
  db.execute("drop table temp.dup_groups");
  tag_index->restore();
  reporter.status(status_msg + "重复文件数量更新完成。");
}
