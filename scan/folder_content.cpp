// Page 1's content list: the entries of one folder with their marks and the
// statistics of marked folders, and the marking of folders.
#include <algorithm>
#include <tuple>

#include "platform/platform.h"
#include "scan/folder_content.h"
#include "scan/folder_listing.h"
#include "store/db.h"
#include "store/folder_key.h"
#include "store/format.h"
#include "store/path_stat.h"
#include "store/reporter.h"
#include "store/subtree.h"

namespace scan {

std::vector<ContentRow> folder_content(store::Db& db, store::Reporter& reporter, const std::string& pathname,
                                       int64_t filesize_min) {
  std::vector<std::string> marked;
  for (auto& r : db.query("select pathname from target_path")) marked.push_back(store::as_text(r[0]));

  // Entries that are not links lie in the folder's own real path, so only
  // links need a look-up of their own.
  std::string folder_real = platform::real_path(pathname);
  std::vector<ContentRow> rows;
  std::vector<std::pair<std::string, int>> unreadable;  // path, error
  for (auto& e : list_folder(pathname, true)) {
    if (e.error) {
      unreadable.emplace_back(platform::join(pathname, e.name), e.error);
      continue;
    }
    if (!e.is_dir && !e.is_file) continue;  // a dangling link, a device, a socket ...
    std::string entry_real_path = e.is_link || e.is_junction ? platform::real_path(platform::join(pathname, e.name))
                                                             : platform::join(folder_real, e.name);
    std::string key = store::folder_key(entry_real_path);
    // At or below a marked folder: its key begins the entry's key, letter
    // case included (real paths carry the case stored on disk). A folder
    // key starts with its drive, so on Windows a key found anywhere in a
    // path is found at its start; on Linux "/a/" also occurs inside
    // "/backup/a/", which lies below no marked folder, so the test is the
    // prefix on both.
    bool is_marked = std::any_of(marked.begin(), marked.end(), [&](const std::string& m) {
      return store::in_subtree(key, m, store::LetterCase::exact);
    });
    std::string shown = platform::escape_invalid_utf8(e.name);
    ContentRow row;
    row.sort_name = lower_name(shown);
    row.name = e.name;
    std::string path_type, c4, c5, c6, c7, c8, c9;
    if (e.is_dir) {
      row.sort_type = "D";
      path_type = e.is_link ? "链接" : "目录";
      if (is_marked) {
        store::FolderStatistics info = store::folder_statistics(db, key, filesize_min);
        c4 = store::size_with_unit(info.filesize_sum);
        c5 = store::with_thousands_separators(store::Value(info.file_count));
        c6 = store::with_thousands_separators(store::Value(info.alldir_count));
        c7 = store::with_thousands_separators(store::Value(info.subdir_count));
        c8 = store::with_thousands_separators(store::Value(info.dup_count));
        c9 = store::size_with_unit(info.dup_size);
      }
    } else {
      row.sort_type = "F";
      c4 = store::size_with_unit(store::Value(e.size));
    }
    row.values = {shown, path_type, is_marked ? "√" : "", c4, c5, c6, c7, c8, c9};
    rows.push_back(std::move(row));
  }
  // Whole rows in order: the sort key decides; names that differ only in
  // case go by the name as shown.
  std::sort(rows.begin(), rows.end(), [](const ContentRow& a, const ContentRow& b) {
    return std::tie(a.sort_type, a.sort_name, a.values) < std::tie(b.sort_type, b.sort_name, b.values);
  });
  for (const auto& [path, err] : unreadable) reporter.log("扫描目录", "失败", unreadable_entry_subject(path, err));
  return rows;
}

void mark_folder(store::Db& db, const std::string& folder) {
  db.execute("insert OR IGNORE into target_path (pathname) values ( ? );", {store::Value(store::folder_key(folder))});
  db.commit();
}

}  // namespace scan
