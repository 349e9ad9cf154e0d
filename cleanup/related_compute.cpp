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

namespace cleanup {

static bool is_number(const store::Value& v) { return store::is_int(v) || std::holds_alternative<double>(v); }
static double as_real(const store::Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  return static_cast<double>(store::as_int(v));
}

std::string related_rate(const store::Value& shared, const store::Value& own) {
  if (!store::is_int(own) || store::as_int(own) == 0) return "0%";
  const double q = (is_number(shared) ? as_real(shared) : 0.0) / static_cast<double>(store::as_int(own));
  // nearbyint rounds in the default mode, to the nearest with halves to even.
  return std::to_string(static_cast<int64_t>(std::nearbyint(q * 100.0))) + "%";
}

// The main folder's duplicate digests: the level filter first, then the
// duplicate criterion and the subtree range, pinned to the pathname index
// because the range is never wider than the level key.
static std::string main_digests_sql(const store::PathLevelWhere& lw) {
  return "select hashchecksum from target_file INDEXED BY pathname_idx where " + lw.sql +
         store::kDuplicateCriterionSql + " and " + store::subtree_sql("pathname");
}

std::optional<std::vector<RelatedFolder>> related_folders(store::Db& db, store::Reporter& rep,
                                                          const std::string& main_folder, int64_t filesize_min,
                                                          const Overtaken& overtaken) {
  const store::PathLevelWhere level_filter = store::path_level_where(main_folder);
  const store::Row range = store::subtree_params(main_folder, level_filter.exact_head);
  // The shared query has no level filter, so its range is the plain one.
  const store::Row shared_range = store::subtree_params(main_folder);

  const store::Row cand_params = level_filter.params(store::concat({filesize_min}, range));
  const store::Rows candidate_rows = db.query("select distinct pathname from target_file where hashchecksum in (" +
                                                  main_digests_sql(level_filter) + ") order by pathname",
                                              cand_params);
  const size_t candidate_count = candidate_rows.size();

  const std::string status_text =
      "共有 " + store::with_thousands_separators(static_cast<int64_t>(candidate_count)) + " 个疑似相关目录，正在统计。";
  rep.status(status_text);
  if (overtaken && overtaken()) return std::nullopt;

  // Shared: the candidate's own counted digests, taken over the rows of the
  // candidate and of the main folder's subtree; a digest counts when more
  // than one such row carries it. One size per counting digest is summed.
  const std::string shared_sql =
      "select count(*), sum(filesize) from ("
      " select hashchecksum, max(filesize) as filesize from target_file"
      " where hashchecksum in (select hashchecksum from target_file where " +
      store::kDuplicateCriterionSql +
      " and pathname = ?)"
      " and (pathname = ? or (" +
      store::subtree_sql("pathname") +
      "))"
      " group by hashchecksum having count(*) > 1)";
  const std::string own_sql = "select sum(filesize) from target_file where pathname = ?";

  std::vector<RelatedFolder> related_list;
  size_t row_number = 1;
  for (const store::Row& cand : candidate_rows) {
    const store::Value& key = cand[0];
    store::Row shared_row = db.query_one(shared_sql, store::concat({filesize_min, key, key}, shared_range));
    const int64_t shared_count = shared_row.empty() ? 0 : store::as_int(shared_row[0]);
    if (shared_count > 0) {
      store::Value own_size = db.query_one(own_sql, {key})[0];
      RelatedFolder e;
      e.shared_size = store::as_int(shared_row[1]);
      e.shared_count = shared_count;
      e.shared_rate = related_rate(shared_row[1], own_size);
      e.key = store::as_text(key);
      e.own_size = own_size;
      related_list.push_back(std::move(e));
    }
    if (row_number % 100 == 0 || row_number == candidate_count) {
      const auto percent =
          static_cast<int64_t>(static_cast<double>(row_number) * 100.0 / static_cast<double>(candidate_count));
      rep.status(status_text + " 已统计 " + store::with_thousands_separators(static_cast<int64_t>(row_number)) +
                 " 个目录，已完成" + std::to_string(percent) + "%");
      if (overtaken && overtaken()) return std::nullopt;
      db.commit();
    }
    ++row_number;
  }
  sort_related(related_list);
  return related_list;
}

void sort_related(std::vector<RelatedFolder>& entries) {
  auto key = [](const RelatedFolder& e) { return std::tie(e.shared_size, e.shared_count, e.shared_rate, e.key); };
  std::sort(entries.begin(), entries.end(),
            [&](const RelatedFolder& a, const RelatedFolder& b) { return key(a) > key(b); });
}

}  // namespace cleanup
