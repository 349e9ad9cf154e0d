// The identities of the database's files and of the writer lock file.
#include "store/own_files.h"

#include <sqlite3.h>

#include <algorithm>

#include "store/db.h"
#include "store/writer_lock_file.h"

namespace store {

OwnFiles::OwnFiles(const std::vector<std::string>& paths) {
  for (const std::string& p : paths)
    if (auto id = platform::file_id_of(p)) ids_.push_back(*id);
}

OwnFiles OwnFiles::of(const Db& db) {
  // The name SQLite opened, and after it the names it gives the log and
  // the shared-memory index.
  const char* opened = db.handle() ? sqlite3_db_filename(db.handle(), "main") : nullptr;
  const std::string main = opened && *opened ? std::string(opened) : db.path();
  std::vector<std::string> paths{main, main + "-wal", main + "-shm"};
  if (!writer_lock_file().empty()) paths.push_back(writer_lock_file());
  return OwnFiles(paths);
}

bool OwnFiles::contains(const platform::FileId& id) const {
  return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

}  // namespace store
