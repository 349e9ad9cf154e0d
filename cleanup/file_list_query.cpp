// Duplicate file list: queries and grouping.
#include "cleanup/file_list_query.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/platform.h"
#include "store/db.h"
#include "store/duplicate.h"
#include "store/folder_key.h"
#include "store/format.h"
#include "store/subtree.h"

namespace cleanup {

std::vector<FileRecord> file_list_query(store::Db& db, const std::string& main_folder,
                                        const std::string& related_folder, int64_t filesize_min,
                                        const std::function<void()>& keep_alive) {
  std::vector<FileRecord> out;
  const auto records_of = [&](const std::string& sql, const store::Row& params) {
    // On the other thread when the query runs apart: it fills `out` only.
    const auto take = [&out](store::Row& r) {
      out.push_back({store::as_text(r[0]), store::as_text(r[1]), std::move(r[2])});
    };
    if (keep_alive) db.query_each_apart(sql, params, take, keep_alive);
    else db.query_each(sql, params, take);
    return std::move(out);
  };
  const store::Row range = store::subtree_params(main_folder);
  if (related_folder.empty()) {
    // Every recorded copy, wherever it lies, of the digests counted as
    // duplicates in the main folder's subtree.
    return records_of(
        "select filename, hashchecksum, filesize from target_file where hashchecksum in ("
        " select hashchecksum from target_file INDEXED BY pathname_idx"
        " where " +
            store::kDuplicateCriterionSql + " and " + store::subtree_sql("pathname") +
            ")"
            " order by filesize desc, hashchecksum asc",
        store::concat({filesize_min}, range));
  }
  // Only the rows directly in the related folder or in the main folder's
  // subtree, of the digests that are counted as duplicates in the related
  // folder, present in the main folder's subtree and carried by more than
  // one of those rows.
  const std::string in_main = store::subtree_sql("pathname", 2);
  return records_of(
      "select filename, hashchecksum, filesize from target_file"
      " where (pathname = ?1 or (" +
          in_main +
          ")) and hashchecksum in ("
          "  select hashchecksum from target_file"
          "  where (pathname = ?1 or (" +
          in_main +
          ")) and hashchecksum in ("
          "   select hashchecksum from target_file where pathname = ?1 and " +
          store::kDuplicateCriterionSql +
          ")"
          "  group by hashchecksum"
          "  having count(*) > 1 and sum(" +
          in_main +
          ") > 0)"
          " order by filesize desc, hashchecksum asc",
      store::concat(store::concat({related_folder}, range), {filesize_min}));
}

char place_letter(FilePlace place) {
  switch (place) {
    case FilePlace::main_folder: return 'A';
    case FilePlace::related_folder: return 'C';
    case FilePlace::elsewhere: break;
  }
  return 'B';
}

FilePlace file_place(const std::string& path, const std::string& main_folder, const std::string& related_folder) {
  // Plain prefixes, letter case included, on every system.
  if (!related_folder.empty() && store::in_subtree(path, related_folder, store::LetterCase::exact))
    return FilePlace::related_folder;
  if (store::in_subtree(path, main_folder, store::LetterCase::exact)) return FilePlace::main_folder;
  return FilePlace::elsewhere;
}

// Zero padding makes text order agree with number order up to 99999: "00012" sorts before "00103",
// where "12" would sort after "103".
static std::string pad5(size_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%05zu", n);
  return buf;
}

std::string file_sort_info(FilePlace place, const std::string& path) {
  return place_letter(place) + pad5(store::separator_count(path)) + pad5(platform::utf8_length(path));
}

std::string short_digest(const std::string& digest) {
  const std::string head = digest.substr(0, 3);
  const std::string tail = digest.size() > 5 ? digest.substr(digest.size() - 5) : digest;
  return head + ".." + tail;
}

namespace {
struct GroupEntry {
  std::string sort_info, path, size_text, digest;
  int64_t row_id;
  FilePlace place;
};

// Sorts one digest group (main folder first, then elsewhere, then related;
// shallower and shorter paths first) and makes its display texts.
void add_group_rows(std::vector<GroupEntry>& group, std::vector<FileListRow>& rows) {
  std::sort(group.begin(), group.end(), [](const GroupEntry& a, const GroupEntry& b) {
    return std::tie(a.sort_info, a.path) < std::tie(b.sort_info, b.path);
  });
  const size_t m = group.size();
  for (size_t p = 1; p <= m; ++p) {
    const GroupEntry& e = group[p - 1];
    const std::string sh = short_digest(e.digest);
    std::string display;
    if (p == 1) display = e.size_text + " ┬" + sh;
    else if (p == m) display = "└" + sh;
    else display = "├" + sh;
    rows.push_back({display, e.path, e.row_id, e.place});
  }
}
}  // namespace

std::vector<FileListRow> file_list_rows(const std::vector<FileRecord>& records, const std::string& main_folder,
                                        const std::string& related_folder) {
  std::vector<FileListRow> rows;
  rows.reserve(records.size());
  std::vector<GroupEntry> group;
  int64_t k = 1;
  for (const FileRecord& r : records) {
    if (!group.empty() && r.hashchecksum != group.back().digest) {
      add_group_rows(group, rows);
      group.clear();
    }
    const FilePlace place = file_place(r.filename, main_folder, related_folder);
    group.push_back(
        {file_sort_info(place, r.filename), r.filename, store::size_with_unit(r.filesize), r.hashchecksum, k, place});
    ++k;
  }
  if (!group.empty()) add_group_rows(group, rows);
  return rows;
}

}  // namespace cleanup
