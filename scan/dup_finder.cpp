// Duplicate recount.
#include "scan/dup_finder.h"

#include <algorithm>
#include <vector>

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

// The groups of "select hashchecksum, count(hashchecksum) cm from
// target_file where filesize >= ? and hashchecksum <> 'error' group by
// hashchecksum having cm > 1", each with the rows that carry its digest
// (whatever their size), which the recount writes.
struct Groups {
  struct Group {
    int64_t cm = 0;
    size_t begin = 0, end = 0;  // its rows in `rows`
  };
  std::vector<Group> groups;
  std::vector<int64_t> rows;  // rowids
};

// Only a digest that at least two rows share can form a group; those are
// found in the digest index alone, so the rows themselves are read only for
// them, once, rather than for every row of the table and again to write
// them. SQLite evaluates the size term, so it means what it means in the
// group query.
Groups load_groups(Db& db, int64_t filesize_min) {
  Groups out;
  std::string digest;
  int64_t counted = 0;
  size_t begin = 0;
  auto close_group = [&] {
    if (counted > 1 && digest != "error") out.groups.push_back({counted, begin, out.rows.size()});
    else out.rows.resize(begin);
  };
  db.query_each(
      "select hashchecksum, filesize >= ?, rowid from target_file "
      "where hashchecksum in (select hashchecksum from target_file where hashchecksum is not null "
      "group by hashchecksum having count(*) > 1) order by hashchecksum, rowid",
      {filesize_min}, [&](Row& row) {
        std::string d = std::holds_alternative<std::string>(row[0]) ? std::move(std::get<std::string>(row[0]))
                                                                     : as_text(row[0]);
        if (d != digest || out.rows.size() == begin) {
          if (out.rows.size() > begin) close_group();
          digest = std::move(d);
          counted = 0;
          begin = out.rows.size();
        }
        if (is_int(row[1]) && as_int(row[1]) == 1) ++counted;
        out.rows.push_back(as_int(row[2]));
      });
  if (out.rows.size() > begin) close_group();
  // The groups are numbered in the order of their first row in the table:
  // the rows that one commit writes then lie closer together, and the
  // commit writes fewer pages. The numbering decides which groups share a
  // commit, and nothing else.
  // A group's rows come in table order, so its first row is its first.
  std::stable_sort(out.groups.begin(), out.groups.end(), [&out](const Groups::Group& a, const Groups::Group& b) {
    return out.rows[a.begin] < out.rows[b.begin];
  });
  return out;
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

  const Groups all = load_groups(db, filesize_min);
  const auto n = static_cast<int64_t>(all.groups.size());
  // Every row of a group gets the recount's tag.
  IndexPause own_tag_index(db, {"scan_tag_idx"});
  if (!tag_index) tag_index = &own_tag_index;
  tag_index->pause_if_worth(static_cast<int64_t>(all.rows.size()));
  // A batch's rows are written in table order, each found by its rowid.
  std::vector<std::pair<int64_t, int64_t>> batch;  // (rowid, count)
  for (int64_t first = 1; first <= n; first += kBatch) {
    const int64_t last = std::min(n, first + kBatch - 1);
    batch.clear();
    for (int64_t i = first; i <= last; ++i) {
      const Groups::Group& g = all.groups[static_cast<size_t>(i - 1)];
      for (size_t r = g.begin; r < g.end; ++r) batch.emplace_back(all.rows[r], g.cm);
    }
    std::sort(batch.begin(), batch.end());
    for (const auto& [rowid, cm] : batch)
      db.execute("update target_file set dup_count = ?, scan_tag = ? where rowid = ?", {Value(cm), tag, Value(rowid)});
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
  tag_index->restore();
  reporter.status(status_msg + "重复文件数量更新完成。");
}
