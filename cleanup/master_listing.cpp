// Main-folder tree listings: home list, child folders, statistics, order.
#include "cleanup/master_listing.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/platform.h"
#include "store/db.h"
#include "store/duplicate.h"
#include "store/folder_key.h"
#include "store/format.h"
#include "store/path_stat.h"
#include "store/pathlevel.h"
#include "store/reporter.h"
#include "store/subtree.h"

namespace cleanup {

std::vector<MasterFolder> master_home_folders(store::Db& db) {
  std::vector<MasterFolder> out;
  for (const store::Row& r : db.query("select pathname from target_path ;")) {
    std::string key = store::as_text(r[0]);
    out.push_back({key, key});
  }
  return out;
}

std::vector<MasterFolder> master_child_folders(store::Db& db, const std::string& folder, int64_t filesize_min) {
  // The level filter goes first and is bound first. The subtree range on
  // pathname is always at least as narrow as the level key (a level-4 key
  // covers every folder four or more levels deep below the level-3 folder),
  // so the query is pinned to the pathname index.
  const store::PathLevelWhere lw = store::path_level_where(folder);
  const store::Row range = store::subtree_params(folder, lw.exact_head);
  store::Rows rows = db.query("select distinct pathname from target_file INDEXED BY pathname_idx where " + lw.sql +
                                  store::kDuplicateCriterionSql + " and " + store::subtree_sql("pathname"),
                              lw.params(store::concat({filesize_min}, range)));

  const size_t subdir_deep = store::separator_count(folder);
  std::map<std::string, std::string> children;  // child key -> name; repeats dropped
  for (const store::Row& r : rows) {
    const std::string row_folder = store::as_text(r[0]);
    if (store::separator_count(row_folder) <= subdir_deep)
      continue;  // folder itself: duplicates directly in folder give no row
    const std::string child = store::folder_at_depth(row_folder, subdir_deep);
    children.emplace(store::folder_key(child), platform::base_name(child));
  }
  std::vector<MasterFolder> out;
  out.reserve(children.size());
  for (auto& [key, name] : children) out.push_back({key, name});
  return out;
}

std::string master_start_text(const std::string& folder, size_t folder_total) {
  return "正在统计 " + folder + " 下的目录信息，共：" + std::to_string(folder_total) + "个目录。";
}

std::string master_end_text(const std::string& start_text, size_t listed_count) {
  return start_text + " - 已统计 " + store::with_thousands_separators(static_cast<int64_t>(listed_count)) +
         "个，已完成。";
}

std::optional<std::vector<MasterRecord>> master_statistics(store::Db& db, store::Reporter& rep,
                                                           const std::string& start_text,
                                                           const std::vector<MasterFolder>& folders,
                                                           int64_t filesize_min, const Overtaken& overtaken) {
  rep.status(start_text);
  if (overtaken && overtaken()) return std::nullopt;
  const size_t folder_total = folders.size();
  std::vector<MasterRecord> records;
  records.reserve(folder_total);
  size_t listed_count = 0;
  for (const MasterFolder& f : folders) {
    ++listed_count;
    store::FolderStatistics pi = store::folder_statistics(db, f.key, filesize_min);
    MasterRecord rec;
    rec.dup_size = store::is_int(pi.dup_size) ? store::as_int(pi.dup_size) : 0;
    rec.dup_count = pi.dup_count;
    rec.subdir_count = pi.subdir_count;
    rec.filesize_sum = store::is_int(pi.filesize_sum) ? store::as_int(pi.filesize_sum) : 0;
    rec.name = f.name;
    records.push_back(std::move(rec));
    if (listed_count % 1000 == 0) {
      const auto pct =
          static_cast<int64_t>(static_cast<double>(listed_count) * 100.0 / static_cast<double>(folder_total));
      rep.status(start_text + " - 已统计 " + store::with_thousands_separators(static_cast<int64_t>(listed_count)) +
                 "个，完成率" + std::to_string(pct) + "%");
      if (overtaken && overtaken()) return std::nullopt;
      db.commit();
    }
  }
  return records;
}

void master_sort(std::vector<MasterRecord>& records) {
  auto key = [](const MasterRecord& r) {
    return std::tie(r.dup_size, r.dup_count, r.subdir_count, r.filesize_sum, r.name);
  };
  std::sort(records.begin(), records.end(),
            [&](const MasterRecord& a, const MasterRecord& b) { return key(a) > key(b); });
}

std::string master_up_target(store::Db& db, const std::string& current) {
  for (const store::Row& r : db.query("select pathname from target_path")) {
    if (store::as_text(r[0]) == current) return "main";
  }
  // The parent from the text alone: without the trailing separator, its
  // folder part, absolute and normalised, with one trailing separator. A
  // root is its own parent; a parent that already ends with the separator
  // (the root) takes no second one.
  // A root's key ("/", "C:\") holds one separator only.
  if (store::separator_count(current) <= 1) return current;
  std::string stripped = current.substr(0, current.size() - platform::kPathSeparator.size());
  std::string parent = platform::abs_path(platform::dir_name(stripped));
  if (parent.size() < platform::kPathSeparator.size() ||
      parent.compare(parent.size() - platform::kPathSeparator.size(), platform::kPathSeparator.size(),
                     platform::kPathSeparator) != 0)
    parent += platform::kPathSeparator;
  return parent;
}

}  // namespace cleanup
