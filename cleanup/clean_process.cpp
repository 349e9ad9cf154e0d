// Delete and archive run: per-file unit, progress, cache drop, log, end text.
#include "cleanup/clean_process.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <tuple>

#include "cleanup/copy_partner.h"
#include "cleanup/file_move.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/db_write_lock.h"
#include "store/folder_key.h"
#include "store/format.h"
#include "store/reporter.h"
#include "store/stop_request.h"

namespace {

std::string comma(int64_t n) { return Fn_FormatComma(n); }

// Files from this size on show the comparison's progress of their own.
constexpr int64_t kCompareReportBytes = 64LL << 20;

// What the per-file units of one run share.
struct RunContext {
  Db& db;
  Reporter& rep;
  const std::string& W;
  const std::optional<std::string>& purge_dir;
  bool verify_content;
  std::set<std::string> removed;  // files whose disk step this run has done
  bool db_locked = false;         // another program holds the write lock
  int64_t position = 0;
};

// The write lock before any disk step, so that the database step can follow
// it. Once another program keeps the lock, the rest of the run is refused
// without waiting for it again at every file.
bool hold_lock(RunContext& c) {
  if (!c.db_locked && !hold_write_lock(c.db)) c.db_locked = true;
  return !c.db_locked;
}

// Why a file's unit failed, as its log entry gives it; empty when it did not.
using Refusal = std::string;
const Refusal kDone;
const Refusal kLocked = "数据库正被其他程序使用";
const Refusal kNoRecord = "数据库中没有该文件的记录";
const Refusal kUnreachable = "文件不存在或无法访问";
const Refusal kChanged = "文件自扫描后已改变";
const Refusal kNoPartner = "没有可验证的其他副本";
const Refusal kContentDiffers = "与副本内容不同";
const Refusal kRemoveFailed = "无法删除";
const Refusal kNoArchiveDir = "未设置归档目录";
const Refusal kSameFile = "另一副本是同一文件";
const Refusal kMoveRefused = "无法移入归档目录";
const Refusal kDbStepFailed = "数据库更新失败";

// A delete removes the file only while another recorded copy stays: a
// different file that exists as recorded and, compared right before the
// removal, holds the same bytes.
Refusal delete_step(RunContext& c, const std::string& path, const platform::PinnedEntry& self, const struct stat& st, const Row& row) {
  Partner partner;
  if (!find_partner(c.db, path, row[0], st, c.removed, partner)) return kNoPartner;
  struct stat opened{};
  platform::UniqueFd content = platform::open_entry_for_reading(self, &opened);
  if (!content) return kUnreachable;
  if (!platform::same_file(opened, st) || opened.st_size != partner.st.st_size) return kChanged;
  if (c.verify_content) {
    const int64_t size = opened.st_size;
    int64_t reported = 0;
    auto progress = [&](int64_t done) {
      c.rep.keep_alive();
      if (size < kCompareReportBytes || done - reported < kCompareReportBytes) return;
      reported = done;
      c.rep.status("正在" + c.W + "重复文件，正在比对第" + comma(c.position) + "个文件与其副本，完成" +
                   std::to_string(done * 100 / size) + "%");
    };
    if (!same_content(content.get(), partner.content.get(), progress)) return kContentDiffers;
  }
  // The name must still hold the file just compared, unchanged, and the
  // lock must have survived the redraws of the comparison.
  struct stat now{};
  if (!platform::stat_entry(self, now) || !platform::same_file(now, st) || !matches_record(now, row[1], row[2]))
    return kChanged;
  if (!hold_lock(c)) return kLocked;
  return platform::unlink_entry(self) ? kDone : kRemoveFailed;
}

// An archive moves the file, which loses nothing, unless another listed
// copy is this very file under a second name.
Refusal archive_step(RunContext& c, const std::string& path, const platform::PinnedEntry& self, const struct stat& st, const Row& row) {
  if (!c.purge_dir) return kNoArchiveDir;
  if (another_row_is_the_same_file(c.db, path, row[0], st, c.removed)) return kSameFile;
  if (!hold_lock(c)) return kLocked;
  return archive_move(self, st, *c.purge_dir) ? kDone : kMoveRefused;
}

// The disk step of one file, through its pinned folder, on the file its
// row records (a file edited since its scan is not a copy any more, and its
// new content must not be lost). The reason when it was refused or failed.
Refusal disk_step(RunContext& c, const std::string& path) {
  if (!hold_lock(c)) return kLocked;
  Row row = c.db.query_one("select hashchecksum, filesize, modifytime from target_file where filename = ? ;", {path});
  if (row.empty()) return kNoRecord;
  platform::PinnedEntry self;
  struct stat st{};
  if (!platform::pin_entry(path, self) || !platform::stat_entry(self, st)) return kUnreachable;
  if (!matches_record(st, row[1], row[2])) return kChanged;
  Refusal why = c.W == Clean_Type_Archive ? archive_step(c, path, self, st, row) : delete_step(c, path, self, st, row);
  if (why.empty()) c.removed.insert(path);
  return why;
}

// The per-file unit after its disk step, the database steps in order;
// throws when one fails.
void database_steps(Db& db, const std::string& path, std::set<std::string>& done_path) {
  Row digest_row = db.query_one("select hashchecksum from target_file where filename = ? ;", {path});
  if (digest_row.empty()) throw DbError(0, "no row for " + path);
  const Value digest = digest_row[0];
  db.execute("delete from target_file where filename = ? ;", {path});
  done_path.insert(platform::dir_name(path));
  for (const Row& r : db.query("select filename from target_file where hashchecksum = ? ;", {digest}))
    done_path.insert(platform::dir_name(as_text(r[0])));
  const int64_t count = as_int(db.query_one("select count(hashchecksum) from target_file where hashchecksum = ? ; ", {digest})[0]);
  if (count != 0) db.execute("update target_file set dup_count = ? where hashchecksum = ?", {count, digest});
}

}  // namespace

CleanResult Fn_Clean_File_Run(Db& db, Reporter& rep, const std::vector<std::string>& filelist,
                              const std::string& processtype, const std::optional<std::string>& purge_dir,
                              bool verify_content) {
  const std::string& W = processtype;
  const std::string process_done_ok = "\xEF\xB8\x8F" "已" + W;  // U+FE0F, then 已删除 / 已归档
  const std::string process_done_fail = W + "失败！";
  const int64_t filelist_count = static_cast<int64_t>(filelist.size());

  CleanResult res;
  // Result word, path, reason of a failure: sorted by result, then path.
  std::vector<std::tuple<std::string, std::string, Refusal>> process_result;
  std::set<std::string> done_path;
  int64_t process_count = 0;
  RunContext ctx{db, rep, W, purge_dir, verify_content, {}, false, 0};
  // A closed window stops the run after a commit, but only once the cached
  // statistics of the folders it changed are dropped.
  StopDeferred until_purged;
  for (const std::string& path : filelist) {
    ++process_count;
    ctx.position = process_count;
    Refusal why;
    try {
      why = disk_step(ctx, path);
      // The disk step is done; a failing database step from here on makes
      // the file a failure only, never a success as well.
      if (why.empty()) database_steps(db, path, done_path);
    } catch (const std::exception&) {
      if (why.empty()) why = kDbStepFailed;
    }
    const bool ok = why.empty();
    (ok ? res.done_counter : res.fail_counter)++;
    process_result.emplace_back(ok ? process_done_ok : process_done_fail, path, why);
    if (process_count % 10 == 0) {
      const int64_t pct = process_count * 100 / filelist_count;
      rep.status("正在" + W + "重复文件，已" + W + " " + comma(process_count) + "个文件，共" + comma(filelist_count) +
                 "，完成" + std::to_string(pct) + "%");
      db.commit();
      if (stop_requested()) break;
    }
  }

  // Cached statistics of every touched folder and of all its ancestors, each
  // key once.
  std::set<std::string> path_stat_for_clean;
  for (const std::string& folder : done_path)
    for (std::string& key : folder_and_ancestor_keys(folder)) path_stat_for_clean.insert(std::move(key));
  for (const std::string& key : path_stat_for_clean) db.execute("delete from path_stat where pathname = ?", {key});
  db.commit();
  until_purged.release();

  // Failures first: the success text begins with U+FE0F, which sorts after
  // the first character of either operation word.
  std::sort(process_result.begin(), process_result.end());
  for (auto& [result, path, why] : process_result) rep.log(W, result, why.empty() ? path : log_subject(path, why));
  res.db_locked = ctx.db_locked;

  rep.status("已执行" + comma(filelist_count) + " 个重复文件 " + W + "。成功：" + comma(res.done_counter) + " ；失败：" +
             comma(res.fail_counter) + " 。");
  return res;
}

std::string clean_question_title(const std::string& W) { return "文件" + W + "确认"; }
std::string clean_question_text(const std::string& W, size_t count) {
  return "共" + W + comma(static_cast<int64_t>(count)) + "个文件，请确认。";
}
std::string clean_result_title(const std::string& W) { return W + "处理结果"; }
std::string clean_result_text(const CleanResult& r) {
  return "成功：" + comma(r.done_counter) + "；失败：" + comma(r.fail_counter) + "。";
}
std::string clean_locked_text(const std::string& W) {
  return "数据库正被其他程序使用，此后的文件均未" + W + "。请在该程序结束后再试。";
}
