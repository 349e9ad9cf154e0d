// Folder statistics of a subtree, computed from target_file and cached in
// path_stat until the cache is emptied.
#include "store/path_stat.h"

#include <set>
#include <stdexcept>

#include "platform/platform.h"
#include "store/db.h"
#include "store/folder_key.h"
#include "store/duplicate.h"
#include "store/pathlevel.h"
#include "store/subtree.h"

namespace store {

namespace {

// SQL's sum() over partial sums: absent while only absent values were
// added, an integer while only integers were, a real number once a real
// one was; an integer overflow fails, as it does in SQL.
class SqlSum {
 public:
  void add(const Value& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) {
      if (__builtin_add_overflow(int_, *i, &int_)) throw std::overflow_error("integer overflow");
      any_ = true;
    } else if (const auto* x = std::get_if<double>(&v)) {
      real_ += *x;
      any_ = is_real_ = true;
    }
  }
  Value value() const {
    if (!any_) return kNoValue;
    if (is_real_) return real_ + static_cast<double>(int_);
    return int_;
  }

 private:
  int64_t int_ = 0;
  double real_ = 0;
  bool any_ = false, is_real_ = false;
};

}  // namespace

FolderStatistics folder_statistics(Db& db, const std::string& path_name, int64_t filesize_min) {
  const std::string& folder = path_name;
  Row cached = db.query_one(
      "select dup_count, dup_size, subdir_count, alldir_count, file_count, filesize_sum, "
      "filesize_curr_sum, hashchecksum_count from path_stat where pathname = ? ;",
      {folder});
  FolderStatistics info;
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

  // The level filter comes first and is bound first. The key range on
  // pathname is never less selective than the level key (at depth 4 and
  // more one level-4 key covers a whole branch), so the query reads through
  // the pathname index; the filter stays as a check.
  const PathLevelWhere lw = path_level_where(folder);
  const Row range = subtree_params(folder, lw.exact_head);

  // One pass over the subtree's rows, one result row per folder that holds
  // recorded files: its counts and sums over all its rows, over the rows
  // with a usable digest, and over the duplicates at or above the minimum
  // size. Every row is read once from the table; the index delivers the
  // folders in order, so the grouping needs no sort. The subtree's figures
  // are the folders' figures added up, and the folders themselves give the
  // folder and sub-folder counts.
  Row params{filesize_min, filesize_min};
  for (Value& v : lw.params(range)) params.push_back(std::move(v));
  const Rows folders = db.query(
      "select pathname, count(*), sum(filesize), count(case when hashchecksum <> 'error' then 1 end), "
      "count(case when " +
          kDuplicateCriterionSql + " then 1 end), sum(case when " + kDuplicateCriterionSql +
          " then filesize end) from target_file indexed by pathname_idx where " + lw.sql + subtree_sql("pathname") +
          " group by pathname",
      params);

  const size_t d = separator_count(folder);
  std::set<std::string> children;  // the immediate children of folder on the folders' paths
  SqlSum filesize_sum, dup_size;
  for (const Row& r : folders) {
    info.file_count += as_int(r[1]);
    filesize_sum.add(r[2]);
    info.hashchecksum_count += as_int(r[3]);
    info.dup_count += as_int(r[4]);
    dup_size.add(r[5]);
    const std::string row_folder = as_text(r[0]);
    if (separator_count(row_folder) > d) children.insert(folder_at_depth(row_folder, d));
  }
  info.filesize_sum = filesize_sum.value();
  info.dup_size = dup_size.value();
  info.alldir_count = static_cast<int64_t>(folders.size());
  info.subdir_count = static_cast<int64_t>(children.size());

  info.filesize_curr_sum = db.query_one("select sum(filesize) from target_file where pathname = ?", {folder})[0];

  db.execute(
      "insert into path_stat (pathname, dup_count, dup_size, subdir_count, alldir_count, file_count, "
      "filesize_sum, filesize_curr_sum, hashchecksum_count) values ( ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {folder, info.dup_count, info.dup_size, info.subdir_count, info.alldir_count, info.file_count, info.filesize_sum,
       info.filesize_curr_sum, info.hashchecksum_count});
  db.commit();
  return info;
}

void clear_folder_statistics(Db& db) {
  db.execute("delete from path_stat");
  db.commit();
}

}  // namespace store
