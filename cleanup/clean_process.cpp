// Delete and archive run: per-file unit, progress, cache drop, log, end text.
#include "cleanup/clean_process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>
#include <tuple>

#include "cleanup/file_move.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/format.h"
#include "store/reporter.h"

namespace {

std::string comma(int64_t n) { return Fn_FormatComma(n); }

// The file on disk is still the one the list was built from: a regular
// file with the size and modification time of its row. A file edited since
// its scan is not a copy any more, and its new content must not be lost.
bool matches_its_row(Db& db, const std::string& path) {
  Row row = db.query_one("select filesize, modifytime from target_file where filename = ? ;", {path});
  if (row.empty()) return false;
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (!is_int(row[0]) || as_int(row[0]) != static_cast<int64_t>(st.st_size)) return false;
  double stored = 0;
  if (auto d = std::get_if<double>(&row[1])) stored = *d;
  else if (is_int(row[1])) stored = static_cast<double>(as_int(row[1]));
  else return false;
  const double now = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
  // A time kept as a double of seconds holds about a quarter microsecond at
  // today's dates; anything closer than a microsecond is the same time.
  return std::fabs(now - stored) < 1e-6;
}

bool disk_step(const std::string& path, const std::string& processtype, const std::optional<std::string>& purge_dir) {
  if (processtype == Clean_Type_Archive) return purge_dir && archive_move(path, *purge_dir);
  return ::unlink(path.c_str()) == 0;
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

std::vector<std::string> folder_and_ancestor_keys(const std::string& folder) {
  std::vector<std::string> keys;
  const std::string& sep = OS_PATHSPLITE;
  std::string key;
  size_t from = 0;
  bool first = true;
  for (;;) {
    size_t at = folder.find(sep, from);
    std::string part = folder.substr(from, at == std::string::npos ? std::string::npos : at - from);
    // Empty parts after the first (a root's trailing separator) name no folder.
    if (first || !part.empty()) {
      key += part + sep;
      keys.push_back(key);
    }
    first = false;
    if (at == std::string::npos) break;
    from = at + sep.size();
  }
  return keys;
}

CleanResult Fn_Clean_File_Run(Db& db, Reporter& rep, const std::vector<std::string>& filelist,
                              const std::string& processtype, const std::optional<std::string>& purge_dir) {
  const std::string& W = processtype;
  const std::string process_done_ok = "\xEF\xB8\x8F" "已" + W;  // U+FE0F, then 已删除 / 已归档
  const std::string process_done_fail = W + "失败！";
  const int64_t filelist_count = static_cast<int64_t>(filelist.size());

  CleanResult res;
  std::vector<std::tuple<std::string, std::string, std::string>> process_result;
  std::set<std::string> done_path;
  int64_t process_count = 0;
  for (const std::string& path : filelist) {
    ++process_count;
    bool ok = false;
    try {
      if (matches_its_row(db, path) && disk_step(path, processtype, purge_dir)) {
        // The disk step is done; a failing database step from here on makes
        // the file a failure only, never a success as well.
        database_steps(db, path, done_path);
        ok = true;
      }
    } catch (const std::exception&) {
      ok = false;
    }
    (ok ? res.done_counter : res.fail_counter)++;
    process_result.emplace_back(ok ? process_done_ok : process_done_fail, path, W);
    if (process_count % 10 == 0) {
      const int64_t pct = process_count * 100 / filelist_count;
      rep.status("正在" + W + "重复文件，已" + W + " " + comma(process_count) + "个文件，共" + comma(filelist_count) +
                 "，完成" + std::to_string(pct) + "%");
      db.commit();
    }
  }

  // Cached statistics of every touched folder and of all its ancestors, each
  // key once.
  std::set<std::string> path_stat_for_clean;
  for (const std::string& folder : done_path)
    for (std::string& key : folder_and_ancestor_keys(folder)) path_stat_for_clean.insert(std::move(key));
  for (const std::string& key : path_stat_for_clean) db.execute("delete from path_stat where pathname = ?", {key});
  db.commit();

  // Failures first: the success text begins with U+FE0F, which sorts after
  // the first character of either operation word.
  std::sort(process_result.begin(), process_result.end());
  for (auto& [result, path, operation] : process_result) rep.log(operation, result, path);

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
