// Archive folder without a window: storing a chosen folder in sys_config.
#include "platform/platform.h"
#include "settings/conf.h"
#include "store/db.h"
#include "store/reporter.h"

namespace settings {

std::string store_archive_dir(store::Db& db, store::Reporter& reporter, const std::optional<std::string>& purge_dir,
                              const std::string& purge_dir_new) {
  if (purge_dir_new.empty()) return kArchiveDirTextNone;
  // Both sides as real paths, so a link to the folder in force counts as it.
  const std::string new_real = platform::real_path(purge_dir_new);
  if (purge_dir && platform::real_path(*purge_dir) == new_real) return kArchiveDirTextSame;

  store::Rows rows = db.query("select str_value from sys_config where item = 'purge_dir';");
  if (rows.empty()) {
    db.execute("insert into sys_config (item, str_value) values ('purge_dir', ? );", {new_real});
    db.commit();
    reporter.status("归档目录已设置！");
    return kArchiveDirTextSet;
  }
  db.execute("update sys_config set str_value = ? where item = 'purge_dir';", {new_real});
  db.commit();
  reporter.status("归档目录已更新！");
  return kArchiveDirTextUpdated;
}

}  // namespace settings
