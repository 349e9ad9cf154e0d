// Marked-folder list: entries, order, row texts; removing a mark.
#include "scan/marked_list.h"

#include <algorithm>
#include <tuple>

#include "store/db.h"
#include "store/format.h"
#include "store/path_stat.h"
#include "store/subtree.h"

std::string path_dup_rate(int64_t dup_count, int64_t file_count) {
  // Without this return, an empty folder would divide 0 by 0, and converting the resulting NaN to
  // an integer is undefined.
  if (file_count == 0) return "0%";
  const double rate = static_cast<double>(dup_count) / static_cast<double>(file_count) * 100;
  // The cast drops the fraction: 2 of 7 gives 28.57 and "28%", and 199 of 200 gives "99%".
  return std::to_string(static_cast<int64_t>(rate)) + "%";
}

std::vector<MarkedEntry> Marked_List(Db& db, int64_t filesize_min) {
  // A folder's statistics, when not cached, are one pass over its subtree
  // in index order.
  const SmallCache small_cache(db);
  std::vector<MarkedEntry> list;
  for (const Row& r : db.query("select pathname from target_path")) {
    MarkedEntry e;
    e.pathname = as_text(r[0]);
    const PathInfo info = Fn_Path_Statist(db, e.pathname, filesize_min);
    e.dup_size = as_int(info.dup_size);  // absent counts as 0
    e.dup_count = info.dup_count;
    e.filesize_sum = as_int(info.filesize_sum);
    e.file_count = info.file_count;
    e.alldir_count = info.alldir_count;
    e.hashchecksum_count = info.hashchecksum_count;
    e.path_dup_rate = path_dup_rate(e.dup_count, e.file_count);
    list.push_back(std::move(e));
  }
  // The tuple holds references into the entry, so comparing copies no strings. The rate would
  // compare as text ("9%" above "28%"), but it is reached only when both counts are equal, and
  // then the rates are equal too, so pathname decides.
  auto key = [](const MarkedEntry& e) {
    return std::tie(e.dup_size, e.dup_count, e.filesize_sum, e.file_count, e.alldir_count, e.hashchecksum_count,
                    e.path_dup_rate, e.pathname);
  };
  std::sort(list.begin(), list.end(), [&](const MarkedEntry& a, const MarkedEntry& b) { return key(a) > key(b); });
  return list;
}

// Cells are positional, and the leading sort value, dup_size, is the fourth.
std::vector<std::string> Marked_Row(const MarkedEntry& e) {
  return {Fn_FormatSize(Value(e.filesize_sum)), Fn_FormatComma(Value(e.file_count)),
          Fn_FormatComma(Value(e.hashchecksum_count)), Fn_FormatSize(Value(e.dup_size)),
          Fn_FormatComma(Value(e.dup_count)), e.path_dup_rate,
          Fn_FormatComma(Value(e.alldir_count)), e.pathname};
}

// File rows go by subtree but the mark by exact key, so marks on folders below stay. Duplicate
// counts of the remaining rows are not touched here; Fn_DupFinder recounts them after an
// un-marking.
void Fn_Unmark_Folder(Db& db, const std::string& pathname) {
  db.execute("delete from target_file where " + subtree_sql("pathname"), subtree_params(pathname));
  db.execute("delete from target_path where pathname = ? ;", {pathname});
  db.commit();
}
