// Stage 1 (the walk) and stage 2 (the file records) of a scan.
#include "scan/scan_dir.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "platform/dir_list.h"
#include "platform/file_access.h"
#include "platform/platform.h"
#include "scan/file_stats.h"
#include "scan/listing_pool.h"
#include "scan/scan_tag.h"
#include "store/db.h"
#include "store/error_text.h"
#include "store/folder_key.h"
#include "store/format.h"
#include "store/index_pause.h"
#include "store/own_files.h"
#include "store/pathlevel.h"
#include "store/reporter.h"
#include "store/subtree.h"

namespace scan {

namespace {

void show_walk_progress(store::Reporter& reporter, const std::vector<std::string>& list,
                        const std::string& status_msg) {
  const auto n = static_cast<int64_t>(list.size());
  if (n % 1000 == 0)
    reporter.status(status_msg + "1/4 扫描目录，已扫描 " + store::with_thousands_separators(store::Value(n)) +
                    "个文件 ...");
}

// The reason logged for a second path to a folder walked already.
const std::string kSameFolder = "与已扫描的目录是同一目录";

// Between two event turns of the walk and of the stage-2 reads, at most
// this long: the pools' waits wake every 20 ms to check.
constexpr auto kAliveEvery = std::chrono::milliseconds(50);

// The window's keep-alive by time: cheap to ask for often, called only
// when kAliveEvery passed since the last.
class AliveTimer {
 public:
  explicit AliveTimer(store::Reporter& reporter) : reporter_(reporter) {}
  void tick() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < kAliveEvery) return;
    reporter_.keep_alive();
    last_ = std::chrono::steady_clock::now();
  }
  std::function<void()> as_idle() {
    return [this] { tick(); };
  }

 private:
  store::Reporter& reporter_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Listings kept in flight at once by the walk; see kStatsInFlight.
constexpr unsigned kListingsInFlight = 16;

// Whether the walk enters the folder of a folder entry: it has not been
// entered by another path (device and inode) before. Throws when it could
// not be listed.
bool enter(ListingPool& pool, const ListedFolder& folder, platform::FileIdSet& entered, AliveTimer& alive) {
  pool.wait(folder, false, alive.as_idle());
  if (folder.id && !entered.insert(*folder.id).second) return false;
  if (folder.error) std::rethrow_exception(folder.error);
  if (!folder.read) {
    pool.wait(folder, true, alive.as_idle());
    if (folder.error) std::rethrow_exception(folder.error);
  }
  return true;
}

// The walk of the folder whose real path is `base` (ending with the
// separator), depth first, each folder's entries in listing order. The
// pool lists the folders ahead; the walk takes each listing as it reaches
// the folder, and only it decides which folders are entered, so the paths,
// texts and log entries come in the order of a walk that lists one folder
// after another. Since only folders that are no links are entered, base +
// name is the real path of every entry that is not a link itself.
void walk(store::Reporter& reporter, const std::string& base, std::vector<std::string>& list,
          const std::string& status_msg) {
  AliveTimer alive(reporter);
  ListingPool pool(base, kListingsInFlight);
  platform::FileIdSet entered;
  const ListedFolder& root = pool.root();
  pool.wait(root, false, alive.as_idle());
  if (root.error) std::rethrow_exception(root.error);
  entered.insert(*root.id);
  struct Level {
    const ListedFolder* folder;
    size_t next;  // its next entry
  };
  std::vector<Level> levels{{&root, 0}};
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.folder->entries.size()) {
      pool.forget_entries(*level.folder);
      levels.pop_back();
      // The folder's entry in its parent is done.
      if (!levels.empty()) show_walk_progress(reporter, list, status_msg);
      continue;
    }
    const ListedEntry& e = level.folder->entries[level.next++];
    std::string p = level.folder->base + e.name;
    bool entered_folder = false;
    try {
      if (e.error) std::rethrow_exception(e.error);
      if (e.type == platform::FileType::directory) {
        // A bind mount, say: its files are recorded under the path the walk
        // reached first.
        entered_folder = enter(pool, *e.folder, entered, alive);
        if (entered_folder) levels.push_back({e.folder, 0});
        else reporter.log("扫描目录", "跳过", store::log_subject(platform::escape_invalid_utf8(p), kSameFolder));
      } else if (e.type == platform::FileType::symlink) {
        list.push_back(e.target);
      } else {
        list.push_back(std::move(p));
      }
    } catch (const std::exception& err) {
      reporter.log("扫描目录", "失败",
                   store::log_subject(platform::escape_invalid_utf8(p), store::failure_reason(err)));
    }
    if (!entered_folder) show_walk_progress(reporter, list, status_msg);
    alive.tick();
  }
}

double as_real(const store::Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  return std::numeric_limits<double>::quiet_NaN();  // never equal: the file counts as changed
}

store::Value opt_value(const std::optional<std::string>& s) { return s ? store::Value(*s) : store::kNoValue; }

// A path whose time and size could not be read; what() is the reason as
// the log shows it.
struct StatFailed : store::ReasonError {
  using store::ReasonError::ReasonError;
};

// One walked path as the recording step handles it.
struct Walked {
  std::string filename;
  double mtime = 0;
  int64_t size = 0;
  bool repeat = false;  // the path occurred earlier in the same batch
};

// pathname and pathnamel1 to pathnamel4 of the rows of files in `folder`.
store::Row folder_columns(const std::string& folder) {
  const std::string folder_key = store::folder_key(folder);
  const store::PathLevel lv = store::path_level(folder_key);
  return {folder_key, opt_value(lv.l1), opt_value(lv.l2), opt_value(lv.l3), opt_value(lv.l4)};
}

// The folder columns of each walked folder, worked out once.
class FolderRows {
 public:
  // pathname, pathnamel1 to pathnamel4 of a row for the file f.
  const store::Row& of(const std::string& f) {
    std::string folder = platform::dir_name(f);
    if (last_ && folder == last_folder_) return *last_;
    auto it = rows_.find(folder);
    if (it == rows_.end()) it = rows_.emplace(folder, folder_columns(folder)).first;
    last_folder_ = std::move(folder);
    last_ = &it->second;
    return *last_;
  }

 private:
  std::unordered_map<std::string, store::Row> rows_;
  std::string last_folder_;
  const store::Row* last_ = nullptr;
};

// The insert of a stage-2 row, followed by the rows of values, nine each.
const std::string kInsertValues =
    "insert into target_file (filename, modifytime, filesize, pathname, pathnamel1, pathnamel2, pathnamel3, "
    "pathnamel4, scan_tag) values ";

// Paths go to the database a hundred to a statement.
constexpr size_t kPerStatement = 100;

// Stamps the recorded rows among `paths` (distinct names) with the tag and
// hands back, for each, its rowid, filename, modifytime and filesize as
// they were.
store::Rows stamp_recorded(store::Db& db, const std::vector<const Walked*>& paths, const std::string& tag) {
  store::Rows stamped;
  store::Row params;
  for (size_t first = 0; first < paths.size(); first += kPerStatement) {
    const size_t n = std::min(kPerStatement, paths.size() - first);
    params.assign(1, tag);
    for (size_t k = first; k < first + n; ++k) params.emplace_back(paths[k]->filename);
    db.query_each("update target_file set scan_tag = ? from (values " + store::sql_value_rows(n, 1) +
                      ") v where target_file.filename = v.column1 returning target_file.rowid, "
                      "target_file.filename, target_file.modifytime, target_file.filesize",
                  params, [&stamped](store::Row& row) { stamped.push_back(std::move(row)); });
  }
  return stamped;
}

// Adds a row for each of `paths`, in their order.
void insert_new(store::Db& db, FolderRows& folders, const std::vector<const Walked*>& paths, const std::string& tag) {
  store::Row params;
  for (size_t first = 0; first < paths.size(); first += kPerStatement) {
    const size_t n = std::min(kPerStatement, paths.size() - first);
    params.clear();
    for (size_t k = first; k < first + n; ++k) {
      const Walked& w = *paths[k];
      params.emplace_back(w.filename);
      params.emplace_back(w.mtime);
      params.emplace_back(w.size);
      for (const store::Value& v : folders.of(w.filename)) params.push_back(v);
      params.emplace_back(tag);
    }
    db.execute(kInsertValues + store::sql_value_rows(n, 9), params);
  }
}

store::Row insert_params(const Walked& w, const std::string& tag) {
  store::Row params{w.filename, w.mtime, w.size};
  for (store::Value& v : folder_columns(platform::dir_name(w.filename))) params.push_back(std::move(v));
  params.emplace_back(tag);
  return params;
}

// True when the stored time and size are those walked: a stored value that
// is no number of the same kind counts as changed.
bool unchanged(const store::Value& stored_mtime, const store::Value& stored_size, const Walked& w) {
  return as_real(stored_mtime) == w.mtime && store::is_int(stored_size) && store::as_int(stored_size) == w.size;
}

// The recording of one path, one lookup and one insert or update. Throws on
// every failure.
void record_one(store::Db& db, const Walked& w, const std::string& tag) {
  store::Row row = db.query_one("select modifytime, filesize from target_file where filename = ?", {w.filename});
  if (row.empty()) {
    db.execute(kInsertValues + store::sql_value_rows(1, 9), insert_params(w, tag));
    return;
  }
  if (!unchanged(row[0], row[1], w))
    db.execute(
        "update target_file set modifytime = ?, filesize = ?, hashchecksum=NULL, scan_tag = ? where filename = ?",
        {w.mtime, w.size, tag, w.filename});
  else db.execute("update target_file set scan_tag = ? where filename = ?", {tag, w.filename});
}

void record_one_logged(store::Db& db, store::Reporter& reporter, const Walked& w, const std::string& tag) {
  try {
    record_one(db, w, tag);
  } catch (const store::DbError& err) {
    // A database file moved or replaced refuses every write from now on:
    // the scan fails once instead of logging each path.
    if (err.code() == SQLITE_READONLY_DBMOVED) throw;
    reporter.log("文件信息读取", "失败",
                 store::log_subject(platform::escape_invalid_utf8(w.filename), store::failure_reason(err)));
  } catch (const std::exception& err) {
    reporter.log("文件信息读取", "失败",
                 store::log_subject(platform::escape_invalid_utf8(w.filename), store::failure_reason(err)));
  }
}

// Records one batch of walked paths, all read already, with the end state
// of recording them one by one in walk order: the first occurrence of each
// path in bulk, then the repeats one by one. The rows recorded already are
// stamped by statements that hand back what they hold, so the changed ones
// are told apart without looking them up again; then the changed ones are
// written by rowid, and the new ones inserted in walk order. When a bulk
// statement fails, the batch is recorded one by one again, so that every
// path whose recording fails is logged.
void record_batch(store::Db& db, store::Reporter& reporter, FolderRows& folders, const std::vector<Walked>& batch,
                  const std::string& tag) {
  std::vector<const Walked*> firsts;
  firsts.reserve(batch.size());
  for (const Walked& w : batch)
    if (!w.repeat) firsts.push_back(&w);
  try {
    const store::Rows stamped = stamp_recorded(db, firsts, tag);
    // A recorded path is stamped once (the file names are the table's key
    // and distinct among the first occurrences): the paths that no stamped
    // row names are the new ones.
    if (!stamped.empty()) {
      std::unordered_map<std::string_view, const Walked*> walked;
      walked.reserve(firsts.size());
      for (const Walked* w : firsts) walked.emplace(w->filename, w);
      for (const store::Row& row : stamped) {
        const auto it = walked.find(store::as_text(row[1]));
        if (it == walked.end()) continue;
        const Walked* w = it->second;
        walked.erase(it);
        if (unchanged(row[2], row[3], *w)) continue;
        db.execute("update target_file set modifytime = ?, filesize = ?, hashchecksum = NULL where rowid = ?",
                   {w->mtime, w->size, row[0]});
      }
      // What is left in `walked` is new; keep the walk order.
      std::erase_if(firsts, [&walked](const Walked* w) { return !walked.contains(w->filename); });
    }
    insert_new(db, folders, firsts, tag);
  } catch (const store::DbError&) {
    for (const Walked& w : batch) record_one_logged(db, reporter, w, tag);
    return;
  }
  for (const Walked& w : batch)
    if (w.repeat) record_one_logged(db, reporter, w, tag);
}

}  // namespace

std::string scan_status_prefix(const std::string& current_scan) { return "扫描 " + current_scan + " -> "; }

std::vector<std::string> walk_folder(store::Reporter& reporter, const std::string& path,
                                     const std::string& status_msg) {
  std::string base = platform::real_path(path);
  base = store::folder_key(base);
  std::vector<std::string> list;
  walk(reporter, base, list, status_msg);
  return list;
}

void record_folder(store::Db& db, store::Reporter& reporter, const std::string& current_scan,
                   store::IndexPause* tag_index) {
  const std::string status_msg = scan_status_prefix(current_scan);
  const std::string tag = new_scan_tag(db, [&reporter] { reporter.keep_alive(); });

  // Taken once the tag's query has opened the database's log and index.
  const store::OwnFiles own_files = store::OwnFiles::of(db);

  const std::vector<std::string> files = walk_folder(reporter, current_scan, status_msg);

  const auto file_count = static_cast<int64_t>(files.size());
  const store::SmallCache small_cache(db);
  store::IndexPause own_tag_index(db, {"scan_tag_idx"});
  if (!tag_index) tag_index = &own_tag_index;
  tag_index->pause_if_worth(file_count);

  // The paths are read and written a thousand at a time: each batch ends
  // at the progress text and the commit of its last path.
  constexpr int64_t kBatch = 1000;
  std::vector<Walked> batch;
  batch.reserve(kBatch);
  std::unordered_set<std::string_view> in_batch;
  FolderRows folders;
  // The times and sizes are read on worker threads, many at a time, and
  // recorded here in walk order.
  AliveTimer alive(reporter);
  const std::function<void()> idle = alive.as_idle();
  StatWorkers stats(files, 0, files.size());
  int64_t checked_count = 1;
  for (const std::string& f : files) {
    const FileStat st = stats.next(idle);
    // Also when every stat came in before the wait's first keep-alive.
    alive.tick();
    try {
      if (!st.ok) throw StatFailed(st.reason);
      // The program's own files, under any name: never recorded, so never
      // read by the digests nor offered for cleaning.
      if (!own_files.contains(st.id)) batch.push_back(Walked{f, st.mtime, st.size, !in_batch.insert(f).second});
    } catch (const std::exception& err) {
      reporter.log("文件信息读取", "失败",
                   store::log_subject(platform::escape_invalid_utf8(f), store::failure_reason(err)));
    }
    if (checked_count % kBatch == 0 || checked_count == file_count) {
      record_batch(db, reporter, folders, batch, tag);
      batch.clear();
      in_batch.clear();
    }
    if (checked_count % kBatch == 0) {
      reporter.status(status_msg + "2/4 核对新增或变更， 已核查 " +
                      store::with_thousands_separators(store::Value(checked_count)) + "个文件，共" +
                      store::with_thousands_separators(store::Value(file_count)) + "，完成" +
                      std::to_string(checked_count * 100 / file_count) + "% ...");
      db.commit();
    }
    ++checked_count;
  }
  db.commit();

  // Rows under the folder that this scan did not stamp: files gone, or whose
  // recording failed.
  store::Row params = store::subtree_params(current_scan);
  params.emplace_back(tag);
  db.execute("delete from target_file where " + store::subtree_sql("pathname") + " and scan_tag is not ?", params);
  db.commit();
}

}  // namespace scan
