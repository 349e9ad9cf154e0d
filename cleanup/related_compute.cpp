// Related-folder computation: candidate, shared and own-size queries.
#include "cleanup/related_compute.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "store/db.h"
#include "store/duplicate.h"
#include "store/format.h"
#include "store/pathlevel.h"
#include "store/reporter.h"
#include "store/subtree.h"

static bool is_number(const Value& v) { return is_int(v) || std::holds_alternative<double>(v); }
static double as_real(const Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  return static_cast<double>(as_int(v));
}

std::string relative_rate(const Value& shared, const Value& own) {
  if (!is_int(own) || as_int(own) == 0) return "0%";
  const double q = (is_number(shared) ? as_real(shared) : 0.0) / static_cast<double>(as_int(own));
  // nearbyint rounds in the default mode, to the nearest with halves to even.
  return std::to_string(static_cast<int64_t>(std::nearbyint(q * 100.0))) + "%";
}

// The main folder's duplicate digests: the level filter first, then the
// duplicate criterion and the subtree range, pinned to the pathname index
// because the range is never wider than the level key.
static std::string main_digests_sql(const PathLevelWhere& lw) {
  return "select hashchecksum from target_file INDEXED BY pathname_idx where " + lw.sql +
         Dup_Criterion_SQL + " and " + subtree_sql("pathname");
}

std::optional<std::vector<RelativeEntry>> relative_compute(Db& db, Reporter& rep, const std::string& main_folder,
                                                           int64_t filesize_min, const Overtaken& overtaken) {
  const PathLevelWhere pathlevelwhere = Fn_PathLevelWhere(main_folder);
  const Row range = subtree_params(main_folder);

  const Row cand_params = pathlevelwhere.params({filesize_min, range[0], range[1]});
  const Rows relative_rows =
      db.query("select distinct pathname from target_file where hashchecksum in (" + main_digests_sql(pathlevelwhere) +
                   ") order by pathname",
               cand_params);
  const size_t relative_rows_count = relative_rows.size();

  const std::string Status_msg =
      "共有 " + Fn_FormatComma(static_cast<int64_t>(relative_rows_count)) + " 个疑似相关目录，正在统计。";
  rep.status(Status_msg);
  if (overtaken && overtaken()) return std::nullopt;

  // Shared: the candidate's own counted digests, taken over the rows of the
  // candidate and of the main folder's subtree; a digest counts when more
  // than one such row carries it. One size per counting digest is summed.
  const std::string shared_sql =
      "select count(*), sum(filesize) from ("
      " select hashchecksum, max(filesize) as filesize from target_file"
      " where hashchecksum in (select hashchecksum from target_file where " + Dup_Criterion_SQL + " and pathname = ?)"
      " and (pathname = ? or (" + subtree_sql("pathname") + "))"
      " group by hashchecksum having count(*) > 1)";
  const std::string own_sql = "select sum(filesize) from target_file where pathname = ?";

  std::vector<RelativeEntry> relative_path_list;
  size_t rowcounter = 1;
  for (const Row& cand : relative_rows) {
    const Value& key = cand[0];
    Row relative_row = db.query_one(shared_sql, {filesize_min, key, key, range[0], range[1]});
    const int64_t shared_count = relative_row.empty() ? 0 : as_int(relative_row[0]);
    if (shared_count > 0) {
      Value path_filesize_curr_sum = db.query_one(own_sql, {key})[0];
      RelativeEntry e;
      e.path_dup_size = as_int(relative_row[1]);
      e.path_count = shared_count;
      e.relative_path_dup_rate = relative_rate(relative_row[1], path_filesize_curr_sum);
      e.path_name = as_text(key);
      e.path_size = path_filesize_curr_sum;
      relative_path_list.push_back(std::move(e));
    }
    if (rowcounter % 100 == 0 || rowcounter == relative_rows_count) {
      const auto P = static_cast<int64_t>(static_cast<double>(rowcounter) * 100.0 / static_cast<double>(relative_rows_count));
      rep.status(Status_msg + " 已统计 " + Fn_FormatComma(static_cast<int64_t>(rowcounter)) + " 个目录，已完成" +
                 std::to_string(P) + "%");
      if (overtaken && overtaken()) return std::nullopt;
      db.commit();
    }
    ++rowcounter;
  }
  relative_sort(relative_path_list);
  return relative_path_list;
}

void relative_sort(std::vector<RelativeEntry>& entries) {
  auto key = [](const RelativeEntry& e) {
    return std::tie(e.path_dup_size, e.path_count, e.relative_path_dup_rate, e.path_name);
  };
  std::sort(entries.begin(), entries.end(), [&](const RelativeEntry& a, const RelativeEntry& b) { return key(a) > key(b); });
}
