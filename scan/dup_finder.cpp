// Duplicate recount.
#include "scan/dup_finder.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "scan/scan_tag.h"
#include "store/db.h"
#include "store/duplicate.h"
#include "store/failed_digest.h"
#include "store/format.h"
#include "store/index_pause.h"
#include "store/reporter.h"

namespace scan {

namespace {

// Groups are written a thousand at a time: each batch ends at a progress
// text and a commit.
constexpr int64_t kBatch = 1000;

// The groups of "select hashchecksum, count(hashchecksum) cm from
// target_file where filesize >= ? and hashchecksum <> 'error' group by
// hashchecksum having cm > 1", each with the rows that carry its digest
// (whatever their size), which the recount writes; and the rows the reset
// of former duplicates writes.
struct Groups {
  struct Group {
    int64_t cm = 0;
    size_t begin = 0, end = 0;  // its rows in `rows`
  };
  std::vector<Group> groups;
  std::vector<int64_t> rows;          // rowids
  std::vector<int64_t> reset;         // rowids, ascending
  std::array<bool, 2> tag_carried{};  // whether a row carries each candidate tag
};

// Only a digest that at least two rows share can form a group. The digest
// index alone, read once in its own order, gives those runs of rows; the
// table is then read once in its own order for each row's size term and
// reset term, which SQLite evaluates, so they mean what they mean in the
// group query and in the reset statement. Both reads are sequential, where
// looking each candidate row up in the table would read its pages at random.
Groups load_groups(store::Db& db, int64_t filesize_min, const std::array<std::string, 2>& tags) {
  Groups out;
  std::vector<Groups::Group> runs;
  store::Value digest;
  size_t begin = 0;
  auto close_run = [&] {
    if (out.rows.size() - begin > 1 && !store::is_failed_digest(digest)) runs.push_back({0, begin, out.rows.size()});
    else out.rows.resize(begin);
  };
  db.query_each(
      "select hashchecksum, rowid from target_file where hashchecksum is not null order by hashchecksum, rowid", {},
      [&](store::Row& row) {
        if (out.rows.size() == begin || row[0] != digest) {
          close_run();
          digest = std::move(row[0]);
          begin = out.rows.size();
        }
        out.rows.push_back(store::as_int(row[1]));
      });
  close_run();

  // Each candidate row with its run, in table order.
  constexpr size_t kNoRun = static_cast<size_t>(-1);
  std::vector<std::pair<int64_t, size_t>> candidates;
  candidates.reserve(out.rows.size());
  for (size_t r = 0; r < runs.size(); ++r)
    for (size_t i = runs[r].begin; i < runs[r].end; ++i) candidates.emplace_back(out.rows[i], r);
  std::sort(candidates.begin(), candidates.end());
  // The rows that meet the reset's terms, with their run: before the reset
  // runs, only a group's rows carry the recount's tag, and no row carried it
  // before, so "scan_tag <> tag" is "scan_tag is not null" outside the groups.
  // The same pass tells whether a row carries one of the candidate tags.
  std::vector<std::pair<int64_t, size_t>> resettable;
  size_t next = 0;
  db.query_each("select rowid, filesize >= ?, scan_tag is not null and " + store::kDuplicateCriterionSql +
                    ", scan_tag = ?, scan_tag = ? from target_file",
                {filesize_min, filesize_min, tags[0], tags[1]}, [&](store::Row& row) {
                  for (size_t t = 0; t < 2; ++t)
                    if (store::is_int(row[3 + t]) && store::as_int(row[3 + t]) == 1) out.tag_carried[t] = true;
                  const int64_t rowid = store::as_int(row[0]);
                  while (next < candidates.size() && candidates[next].first < rowid) ++next;
                  const bool candidate = next < candidates.size() && candidates[next].first == rowid;
                  const size_t run = candidate ? candidates[next].second : kNoRun;
                  if (candidate && store::is_int(row[1]) && store::as_int(row[1]) == 1) ++runs[run].cm;
                  if (store::is_int(row[2]) && store::as_int(row[2]) == 1) resettable.emplace_back(rowid, run);
                });
  for (const Groups::Group& run : runs)
    if (run.cm > 1) out.groups.push_back(run);
  for (const auto& [rowid, run] : resettable)
    if (run == kNoRun || runs[run].cm < 2) out.reset.push_back(rowid);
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

void count_duplicates(store::Db& db, store::Reporter& reporter, int64_t filesize_min, const std::string& status_msg,
                      store::IndexPause* tag_index) {
  // The tag tells the rows this recount wrote from the former duplicates, so
  // it must be one that no row carries yet. Whether a row carries the first
  // candidates is found on the pass over the table that reads the groups,
  // which also spares a search of the whole table while a scan has set the
  // tag index aside.
  const std::array<std::string, 2> tags = scan_tag_candidates();
  const store::CheckpointPause no_checkpoint(db);
  const store::StatementRedraw redraw(db, [&reporter] { reporter.redraw(); });
  const store::SmallCache small_cache(db);
  reporter.status(status_msg + "正在重置重复文件数据");

  const Groups all = load_groups(db, filesize_min, tags);
  const std::string tag = new_scan_tag(db, tags, all.tag_carried, [&reporter] { reporter.keep_alive(); });
  const auto n = static_cast<int64_t>(all.groups.size());
  // Every row of a group gets the recount's tag.
  store::IndexPause own_tag_index(db, {"scan_tag_idx"});
  if (!tag_index) tag_index = &own_tag_index;
  int64_t written = 0;
  for (const Groups::Group& g : all.groups) written += static_cast<int64_t>(g.end - g.begin);
  tag_index->pause_if_worth(written);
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
      db.execute("update target_file set dup_count = ?, scan_tag = ? where rowid = ?",
                 {store::Value(cm), tag, store::Value(rowid)});
    if (last % kBatch == 0) {
      reporter.status(status_msg + "正在更新重复文件数量，" + store::with_thousands_separators(store::Value(last)) +
                      "个文件，共" + store::with_thousands_separators(store::Value(n)) + "，已完成" +
                      std::to_string(100 * last / n) + "% ...");
      db.commit();
    }
  }
  // The former duplicates: "update target_file set dup_count = 1 where
  // scan_tag <> ? and dup_count > 1 and filesize >= ? and hashchecksum <>
  // 'error'", row by row.
  for (const int64_t rowid : all.reset)
    db.execute("update target_file set dup_count = 1 where rowid = ?", {store::Value(rowid)});
  db.commit();
  tag_index->restore();
  reporter.status(status_msg + "重复文件数量更新完成。");
}

}  // namespace scan
