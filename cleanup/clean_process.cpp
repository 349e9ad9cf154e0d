// Delete and archive run: per-file unit, progress, cache drop, log, end text.
#include "cleanup/clean_process.h"

#include <cerrno>
#include <set>

#include "cleanup/copy_partner.h"
#include "cleanup/file_move.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/error_text.h"
#include "store/writer_database_lock.h"
#include "store/folder_key.h"
#include "store/format.h"
#include "store/reporter.h"
#include "store/own_files.h"
#include "store/savepoint.h"

namespace cleanup {

namespace {

std::string comma(int64_t n) { return store::with_thousands_separators(n); }

// Files from this size on show the comparison's progress of their own.
constexpr int64_t kCompareReportBytes = 64LL << 20;

// What the per-file units of one run share.
struct RunContext {
  store::Db& db;
  store::Reporter& rep;
  CleanOperation operation;
  const std::string& word;  // the operation's word in the texts
  const std::optional<std::string>& purge_dir;
  bool verify_content;
  store::OwnFiles own_files;      // never removed nor moved, whatever a row says
  std::set<std::string> removed;  // files whose disk step this run has done
  bool db_locked = false;         // another program holds the write lock
  int64_t position = 0;
  // The system's reason (in Chinese) when the current file's removal or
  // move failed, added to its refusal in the log.
  std::string system_reason;
};

// The write lock before any disk step, so that the database step can follow
// it. Once another program keeps the lock, the rest of the run is refused
// without waiting for it again at every file.
bool hold_lock(RunContext& c) {
  if (!c.db_locked && !store::hold_database_write_lock(c.db)) c.db_locked = true;
  return !c.db_locked;
}

// A delete removes the file only while another recorded copy stays: a
// different file that exists as recorded and, compared right before the
// removal, holds the same bytes.
Refusal delete_step(RunContext& c, const std::string& path, const platform::PinnedEntry& self,
                    const platform::FileStatus& st, const store::Row& row) {
  Partner partner;
  if (!find_partner(c.db, path, row[0], st, c.removed, partner)) return Refusal::no_partner;
  platform::FileStatus opened;
  platform::FileHandle content = platform::open_entry_for_reading(self, &opened);
  if (!content) return Refusal::unreachable;
  if (!platform::same_file(opened, st) || opened.size != partner.st.size) return Refusal::changed;
  if (c.verify_content) {
    const int64_t size = opened.size;
    int64_t reported = 0;
    auto progress = [&](int64_t done) {
      c.rep.keep_alive();
      if (size < kCompareReportBytes || done - reported < kCompareReportBytes) return;
      reported = done;
      c.rep.status("正在" + c.word + "重复文件，正在比对第" + comma(c.position) + "个文件与其副本，完成" +
                   std::to_string(done * 100 / size) + "%");
    };
    if (!same_content(content, partner.content, progress)) return Refusal::content_differs;
  }
  // The name must still hold the file just compared, unchanged, and the
  // lock must have survived the redraws of the comparison.
  platform::FileStatus now;
  if (!platform::stat_entry(self, now) || !platform::same_file(now, st) || !matches_record(now, row[1], row[2]))
    return Refusal::changed;
  if (!hold_lock(c)) return Refusal::db_locked;
  if (platform::unlink_entry(self)) return Refusal::none;
  c.system_reason = store::errno_text(errno);
  return Refusal::remove_failed;
}

// An archive moves the file, which loses nothing, unless another listed
// copy is this very file under a second name.
Refusal archive_step(RunContext& c, const std::string& path, const platform::PinnedEntry& self,
                     const platform::FileStatus& st, const store::Row& row) {
  if (!c.purge_dir) return Refusal::no_archive_dir;
  if (another_row_is_the_same_file(c.db, path, row[0], st, c.removed)) return Refusal::same_file;
  if (!hold_lock(c)) return Refusal::db_locked;
  return archive_move(self, st, *c.purge_dir, &c.system_reason) ? Refusal::none : Refusal::move_refused;
}

// The disk step of one file, through its pinned folder, on the file its
// row records (a file edited since its scan is not a copy any more, and its
// new content must not be lost). The reason when it was refused or failed.
Refusal disk_step(RunContext& c, const std::string& path) {
  if (!hold_lock(c)) return Refusal::db_locked;
  store::Row row =
      c.db.query_one("select hashchecksum, filesize, modifytime from target_file where filename = ? ;", {path});
  if (row.empty()) return Refusal::no_record;
  platform::PinnedEntry self;
  platform::FileStatus st;
  if (!platform::pin_entry(path, self) || !platform::stat_entry(self, st)) return Refusal::unreachable;
  // A row an older version left for the database or its lock file, under
  // any name: removing or moving it would take the record from under SQLite.
  if (c.own_files.contains(st.id)) return Refusal::own_file;
  if (!matches_record(st, row[1], row[2])) return Refusal::changed;
  Refusal why = c.operation == CleanOperation::archive ? archive_step(c, path, self, st, row)
                                                       : delete_step(c, path, self, st, row);
  if (why == Refusal::none) c.removed.insert(path);
  return why;
}

// The database steps of one file after its disk step, in order; throws
// when one fails. The folders they touch go into `folders`.
void database_steps(store::Db& db, const std::string& path, std::set<std::string>& folders) {
  store::Row digest_row = db.query_one("select hashchecksum from target_file where filename = ? ;", {path});
  if (digest_row.empty()) throw store::DbError(0, "no row for " + path);
  const store::Value digest = digest_row[0];
  db.execute("delete from target_file where filename = ? ;", {path});
  folders.insert(platform::dir_name(path));
  for (const store::Row& r : db.query("select filename from target_file where hashchecksum = ? ;", {digest}))
    folders.insert(platform::dir_name(store::as_text(r[0])));
  const int64_t count =
      store::as_int(db.query_one("select count(hashchecksum) from target_file where hashchecksum = ? ; ", {digest})[0]);
  if (count != 0) db.execute("update target_file set dup_count = ? where hashchecksum = ?", {count, digest});
}

enum class DbStep { done, failed, transaction_lost };

// The database steps of one file as one unit, whole or not at all: a
// failure between the row's delete and the copies' new count must not leave
// the delete to be committed with the batch. Its touched folders join
// `touched_folders` only when it is done.
DbStep database_unit(store::Db& db, const std::string& path, std::set<std::string>& touched_folders) {
  std::set<std::string> folders;
  try {
    store::Savepoint unit(db);
    try {
      database_steps(db, path, folders);
      unit.release();
    } catch (const std::exception&) {
      return unit.roll_back() ? DbStep::failed : DbStep::transaction_lost;
    }
  } catch (const std::exception&) {
    return DbStep::failed;  // the savepoint could not be opened: nothing was changed
  }
  touched_folders.merge(folders);
  return DbStep::done;
}

// A failed file's reason in its log entry: the refusal, and after it the
// system's reason where the removal or the move itself failed.
std::string failure_text(Refusal why, const RunContext& c) {
  const std::string& text = refusal_text(why);
  return c.system_reason.empty() ? text : text + "：" + c.system_reason;
}

// Gives up the open transaction after a failed write, as SQLite advises:
// one that failed to commit would otherwise take every later change of any
// handler into a commit that fails again.
void abandon_transaction(store::Db& db) {
  if (!db.in_transaction()) return;
  try {
    db.execute("ROLLBACK");
  } catch (const store::DbError&) {
    // Rolled back already, or the connection is beyond help; nothing to add.
  }
}

// Drops the cached statistics of the folders touched since the last commit,
// with all their ancestors, each key once, and commits them together with
// the files' row changes: a commit never records a file's removal while
// its folders' cache still counts it. False when the database could not be
// written; the uncommitted changes are then rolled back.
bool commit_batch(store::Db& db, std::set<std::string>& touched_folders) {
  try {
    std::set<std::string> keys;
    for (const std::string& folder : touched_folders)
      for (std::string& key : store::folder_and_ancestor_keys(folder)) keys.insert(std::move(key));
    for (const std::string& key : keys) db.execute("delete from path_stat where pathname = ?", {key});
    db.commit();
  } catch (const store::DbError&) {
    abandon_transaction(db);
    return false;
  }
  touched_folders.clear();
  return true;
}

}  // namespace

CleanResult clean_files(store::Db& db, store::Reporter& rep, const std::vector<std::string>& files,
                        CleanOperation operation, const std::optional<std::string>& purge_dir, bool verify_content) {
  const std::string& word = operation_word(operation);
  const std::string done_text =
      "\xEF\xB8\x8F"
      "已" +
      word;  // U+FE0F, then 已删除 / 已归档
  const std::string failed_text = word + "失败！";
  const int64_t file_count = static_cast<int64_t>(files.size());

  CleanResult res;
  std::set<std::string> touched_folders;  // folders touched since the last commit
  int64_t reached = 0;
  RunContext ctx{db, rep, operation, word, purge_dir, verify_content, store::OwnFiles::of(db), {}, false, 0, {}};
  for (const std::string& path : files) {
    ++reached;
    ctx.position = reached;
    ctx.system_reason.clear();
    Refusal why = Refusal::none;
    DbStep step = DbStep::failed;
    try {
      why = disk_step(ctx, path);
    } catch (const std::exception&) {
      why = Refusal::db_step_failed;  // its look-up or its lock
    }
    // The disk step is done; a failing database step from here on makes the
    // file a failure only, never a success as well.
    if (why == Refusal::none) {
      step = database_unit(db, path, touched_folders);
      if (step != DbStep::done) why = Refusal::db_step_failed;
    }
    // Logged as it happens: a run that ends early still shows every file
    // whose disk step it did.
    const bool ok = why == Refusal::none;
    (ok ? res.done_counter : res.fail_counter)++;
    rep.log(word, ok ? done_text : failed_text, ok ? path : store::log_subject(path, failure_text(why, ctx)));
    // SQLite rolled the whole transaction back: the files done since the
    // last commit are gone from disk but recorded again.
    if (step == DbStep::transaction_lost) {
      abandon_transaction(db);
      res.db_unwritable = true;
      break;
    }
    if (reached % 10 == 0) {
      const int64_t pct = reached * 100 / file_count;
      rep.status("正在" + word + "重复文件，已" + word + " " + comma(reached) + "个文件，共" + comma(file_count) +
                 "，完成" + std::to_string(pct) + "%");
      if (!commit_batch(db, touched_folders)) {
        res.db_unwritable = true;
        break;
      }
    }
  }
  if (!res.db_unwritable && !commit_batch(db, touched_folders)) res.db_unwritable = true;
  res.db_locked = ctx.db_locked;
  res.left_counter = file_count - reached;

  if (res.db_unwritable)
    rep.status("数据库无法写入，" + word + "已中止。成功：" + comma(res.done_counter) + " ；失败：" +
               comma(res.fail_counter) + " 。");
  else
    rep.status("已执行" + comma(file_count) + " 个重复文件 " + word + "。成功：" + comma(res.done_counter) +
               " ；失败：" + comma(res.fail_counter) + " 。");
  return res;
}

std::string clean_question_title(CleanOperation operation) { return "文件" + operation_word(operation) + "确认"; }
std::string clean_question_text(CleanOperation operation, size_t count) {
  return "共" + operation_word(operation) + comma(static_cast<int64_t>(count)) + "个文件，请确认。";
}
std::string clean_result_title(CleanOperation operation) { return operation_word(operation) + "处理结果"; }
std::string clean_result_text(const CleanResult& r) {
  return "成功：" + comma(r.done_counter) + "；失败：" + comma(r.fail_counter) + "。";
}
std::string clean_unwritable_text(CleanOperation operation, const CleanResult& r) {
  const std::string& word = operation_word(operation);
  std::string text = clean_result_text(r) + "\n数据库无法写入，已完成的" + word + "未能全部记入数据库。";
  if (r.left_counter > 0) text += "其余" + comma(r.left_counter) + "个文件未" + word + "。";
  return text;
}
std::string clean_locked_text(CleanOperation operation) {
  return "数据库正被其他程序使用，此后的文件均未" + operation_word(operation) + "。请在该程序结束后再试。";
}

}  // namespace cleanup
