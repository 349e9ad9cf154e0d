// Stage 1 (the walk) and stage 2 (the file records) of a scan.
#include "scan/scan_dir.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/dir_list.h"
#include "platform/platform.h"
#include "scan/scan_tag.h"
#include "store/db.h"
#include "store/folder_key.h"
#include "store/format.h"
#include "store/pathlevel.h"
#include "store/reporter.h"
#include "store/subtree.h"

namespace {

unsigned char entry_type(const std::string& path, unsigned char type) {
  if (type != DT_UNKNOWN) return type;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) throw std::system_error(errno, std::generic_category(), "lstat " + path);
  if (S_ISLNK(st.st_mode)) return DT_LNK;
  if (S_ISDIR(st.st_mode)) return DT_DIR;
  return DT_REG;
}

void show_walk_progress(Reporter& reporter, const std::vector<std::string>& list, const std::string& status_msg) {
  const auto n = static_cast<int64_t>(list.size());
  if (n % 1000 == 0)
    reporter.status(status_msg + "1/4 扫描目录，已扫描 " + Fn_FormatComma(Value(n)) + "个文件 ...");
}

// Walks the folder whose real path is `base` (ending with the separator).
// Since only folders that are no links are entered, base + name is the real
// path of every entry that is not a link itself.
void walk(Reporter& reporter, const std::string& base, std::vector<std::string>& list, const std::string& status_msg) {
  for (const platform::DirEntry& e : platform::list_dir(base)) {
    std::string p = base + e.name;
    try {
      unsigned char t = entry_type(p, e.type);
      if (t == DT_DIR)
        walk(reporter, p + OS_PATHSPLITE, list, status_msg);
      else if (t == DT_LNK)
        list.push_back(platform::real_path(p));
      else
        list.push_back(std::move(p));
    } catch (const std::exception&) {
      reporter.log("扫描目录", "失败", platform::escape_invalid_utf8(p));
    }
    show_walk_progress(reporter, list, status_msg);
  }
}

double as_real(const Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  return std::numeric_limits<double>::quiet_NaN();  // never equal: the file counts as changed
}

Value opt_value(const std::optional<std::string>& s) { return s ? Value(*s) : NoValue; }

// The recording step of one walked path. Throws on every failure.
void record_file(Db& db, const std::string& f, const std::string& tag) {
  // Names are bytes here; one that is not UTF-8 cannot be stored as text.
  if (!platform::is_valid_utf8(f)) throw std::runtime_error("file name is not UTF-8");
  struct stat st {};
  if (stat(f.c_str(), &st) != 0) throw std::system_error(errno, std::generic_category(), "stat " + f);
  const double mtime = platform::mtime_seconds(st);
  const int64_t size = st.st_size;

  Row row = db.query_one("select modifytime, filesize from target_file where filename = ?", {f});
  if (row.empty()) {
    const std::string folder_key = platform::dir_name(f) + OS_PATHSPLITE;
    const PathLevel lv = Fn_pathlevel(folder_key);
    db.execute(
        "insert into target_file (filename, modifytime, filesize, pathname, pathnamel1, pathnamel2, pathnamel3, "
        "pathnamel4, scan_tag) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {f, mtime, size, folder_key, opt_value(lv.l1), opt_value(lv.l2), opt_value(lv.l3), opt_value(lv.l4), tag});
    return;
  }
  const bool same_size = is_int(row[1]) && as_int(row[1]) == size;
  if (as_real(row[0]) != mtime || !same_size)
    db.execute("update target_file set modifytime = ?, filesize = ?, hashchecksum=NULL, scan_tag = ? where filename = ?",
               {mtime, size, tag, f});
  else
    db.execute("update target_file set scan_tag = ? where filename = ?", {tag, f});
}

}  // namespace

std::string Fn_Scan_Status_Msg(const std::string& current_scan) { return "扫描 " + current_scan + " -> "; }

std::vector<std::string> scandirdeep(Reporter& reporter, const std::string& path, const std::string& status_msg) {
  std::string base = platform::real_path(path);
  base = Fn_Folder_Key(base);
  std::vector<std::string> list;
  walk(reporter, base, list, status_msg);
  return list;
}

void Fn_Scan_Dir(Db& db, Reporter& reporter, const std::string& current_scan) {
  const std::string status_msg = Fn_Scan_Status_Msg(current_scan);
  const std::string tag = Fn_New_Scan_Tag(db, [&reporter] { reporter.keep_alive(); });

  const std::vector<std::string> files = scandirdeep(reporter, current_scan, status_msg);

  const auto chkfileslen = static_cast<int64_t>(files.size());
  db.fit_cache(chkfileslen);
  int64_t chkfilescounter = 1;
  for (const std::string& f : files) {
    try {
      record_file(db, f, tag);
    } catch (const std::exception&) {
      reporter.log("文件信息读取", "失败", platform::escape_invalid_utf8(f));
    }
    if (chkfilescounter % 1000 == 0) {
      reporter.status(status_msg + "2/4 核对新增或变更， 已核查 " + Fn_FormatComma(Value(chkfilescounter)) +
                      "个文件，共" + Fn_FormatComma(Value(chkfileslen)) + "，完成" +
                      std::to_string(chkfilescounter * 100 / chkfileslen) + "% ...");
      db.commit();
    }
    ++chkfilescounter;
  }
  db.commit();

  // Rows under the folder that this scan did not stamp: files gone, or whose
  // recording failed.
  Row params = subtree_params(current_scan);
  params.emplace_back(tag);
  db.execute("delete from target_file where " + subtree_sql("pathname") + " and scan_tag is not ?", params);
  db.commit();
}
