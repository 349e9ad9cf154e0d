// Marked-folder list: entries, order, row texts; removing a mark.
#include "scan/marked_list.h"

#include <algorithm>
#include <tuple>

#include "store/db.h"
#include "store/format.h"
#include "store/path_stat.h"
#include "store/subtree.h"

namespace scan {

std::string path_dup_rate(int64_t dup_count, int64_t file_count) {
  // Tested as integers first: 0 / 0 in double is NaN, and casting that to int64_t is undefined.
  if (file_count == 0) return "0%";
  // Dividing before multiplying decides the truncated digit: 29 of 100 gives 28.999999999999996
  // and so "28%", where 29 * 100 / 100 would give "29%".
  const double rate = static_cast<double>(dup_count) / static_cast<double>(file_count) * 100;
  return std::to_string(static_cast<int64_t>(rate)) + "%";
}

std::vector<MarkedFolder> marked_folders(store::Db& db, int64_t filesize_min) {
  // A folder's statistics, when not cached, are one pass over its subtree
  // in index order.
  const store::SmallCache small_cache(db);
  std::vector<MarkedFolder> list;
  for (const store::Row& r : db.query("select pathname from target_path")) {
    MarkedFolder e;
    e.pathname = store::as_text(r[0]);
    const store::FolderStatistics info = store::folder_statistics(db, e.pathname, filesize_min);
    e.dup_size = store::as_int(info.dup_size);  // absent counts as 0
    e.dup_count = info.dup_count;
    e.filesize_sum = store::as_int(info.filesize_sum);
    e.file_count = info.file_count;
    e.alldir_count = info.alldir_count;
    e.hashchecksum_count = info.hashchecksum_count;
    e.path_dup_rate = path_dup_rate(e.dup_count, e.file_count);
    list.push_back(std::move(e));
  }
  // A tuple of references, so comparing copies no strings. The rate would compare as text ("9%"
  // above "28%"), but it follows from dup_count and file_count, which are already equal when it is
  // reached.
  auto key = [](const MarkedFolder& e) {
    return std::tie(e.dup_size, e.dup_count, e.filesize_sum, e.file_count, e.alldir_count, e.hashchecksum_count,
                    e.path_dup_rate, e.pathname);
  };
  // Strictly greater, as std::sort needs; with all numbers equal, "b/" comes before "a/".
  std::sort(list.begin(), list.end(), [&](const MarkedFolder& a, const MarkedFolder& b) { return key(a) > key(b); });
  return list;
}

std::vector<std::string> marked_row_values(const MarkedFolder& e) {
  return {store::size_with_unit(store::Value(e.filesize_sum)),
          store::with_thousands_separators(store::Value(e.file_count)),
          store::with_thousands_separators(store::Value(e.hashchecksum_count)),
          store::size_with_unit(store::Value(e.dup_size)),
          store::with_thousands_separators(store::Value(e.dup_count)),
          e.path_dup_rate,
          store::with_thousands_separators(store::Value(e.alldir_count)),
          e.pathname};
}

void unmark_folder(store::Db& db, const std::string& pathname) {
  // Takes the rows of nested folders too. A marked folder further down keeps its mark, since the
  // next delete matches the exact pathname only.
  db.execute("delete from target_file where " + store::subtree_sql("pathname"), store::subtree_params(pathname));
  db.execute("delete from target_path where pathname = ? ;", {pathname});
  // Reached only when both deletes succeeded; an exception from either skips it.
  db.commit();
}

}  // namespace scan
