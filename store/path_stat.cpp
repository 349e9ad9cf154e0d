// Folder statistics of a subtree, computed from target_file and cached in
// path_stat until the cache is emptied.
#include "store/path_stat.h"

#include <set>

#include "platform/platform.h"
#include "store/db.h"
#include "store/folder_key.h"
#include "store/duplicate.h"
#include "store/pathlevel.h"
#include "store/subtree.h"

PathInfo Fn_Path_Statist(Db& db, const std::string& path_name, int64_t filesize_min) {
  const std::string& P = path_name;
  Row cached = db.query_one(
      "select dup_count, dup_size, subdir_count, alldir_count, file_count, filesize_sum, "
      "filesize_curr_sum, hashchecksum_count from path_stat where pathname = ? ;",
      {P});
  PathInfo info;
  if (!cached.empty()) {
    // Returned as stored: no test of age or of the minimum size in force.
    info.dup_count = as_int(cached[0]);
    info.dup_size = cached[1];
    info.subdir_count = as_int(cached[2]);
    info.alldir_count = as_int(cached[3]);
    info.file_count = as_int(cached[4]);
    info.filesize_sum = cached[5];
    info.filesize_curr_sum = cached[6];
    info.hashchecksum_count = as_int(cached[7]);
    return info;
  }

  // The level filter comes first in every subtree query and is bound first.
  // The key range on pathname is never less selective than the level key
  // (at depth 4 and more one level-4 key covers a whole branch), so the
  // queries read through the pathname index; the filter stays as a check.
  const PathLevelWhere lw = Fn_PathLevelWhere(P);
  const std::string subtree = subtree_sql("pathname");
  const Row range = subtree_params(P);

  // The counts and sums over the subtree's rows in one pass: the whole
  // subtree, the rows with a usable digest, and the duplicates at or above
  // the minimum size.
  Row params{filesize_min, filesize_min};
  for (Value& v : lw.params(range)) params.push_back(std::move(v));
  Row totals = db.query_one(
      "select count(*), sum(filesize), count(case when hashchecksum <> 'error' then 1 end), "
      "count(case when " + Dup_Criterion_SQL + " then 1 end), sum(case when " + Dup_Criterion_SQL +
          " then filesize end) from target_file indexed by pathname_idx where " + lw.sql + subtree,
      params);
  info.file_count = as_int(totals[0]);
  info.filesize_sum = totals[1];
  info.hashchecksum_count = as_int(totals[2]);
  info.dup_count = as_int(totals[3]);
  info.dup_size = totals[4];

  info.filesize_curr_sum = db.query_one("select sum(filesize) from target_file where pathname = ?", {P})[0];

  Rows folders = db.query("select distinct pathname from target_file indexed by pathname_idx where " + lw.sql + subtree, lw.params(range));
  info.alldir_count = static_cast<int64_t>(folders.size());

  // The immediate children of P (with d separators) on the paths of the folders.
  const size_t d = separator_count(P);
  std::set<std::string> children;
  for (const Row& r : folders) {
    const std::string F = as_text(r[0]);
    if (separator_count(F) > d) children.insert(folder_at_depth(F, d));
  }
  info.subdir_count = static_cast<int64_t>(children.size());

  db.execute(
      "insert into path_stat (pathname, dup_count, dup_size, subdir_count, alldir_count, file_count, "
      "filesize_sum, filesize_curr_sum, hashchecksum_count) values ( ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {P, info.dup_count, info.dup_size, info.subdir_count, info.alldir_count, info.file_count, info.filesize_sum,
       info.filesize_curr_sum, info.hashchecksum_count});
  db.commit();
  return info;
}

void Fn_Path_stat_del_all(Db& db) {
  db.execute("delete from path_stat");
  db.commit();
}
