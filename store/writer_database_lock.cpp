// Write lock ahead of disk work; quiet log checkpoint.
#include "store/writer_database_lock.h"

#include <sqlite3.h>

#include "store/db.h"

namespace store {

bool is_lock_conflict(const DbError& e) {
  const int code = e.code() & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool hold_database_write_lock(Db& db) {
  sqlite3* h = db.handle();
  // The disk step that follows must be recorded in the file at the path,
  // also in the middle of a run.
  db.require_own_file();
  if (sqlite3_txn_state(h, "main") == SQLITE_TXN_WRITE) return true;
  // A read transaction cannot be upgraded reliably; its reads are done.
  if (!sqlite3_get_autocommit(h)) db.commit();
  const int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return false;
  throw DbError(rc, std::string(sqlite3_errmsg(h)) + " [BEGIN IMMEDIATE]");
}

void checkpoint_quietly(Db& db) {
  sqlite3* h = db.handle();
  if (!h || !sqlite3_get_autocommit(h)) return;
  // Waiting here would stall the window behind another program's reader.
  sqlite3_busy_timeout(h, 0);
  (void)sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(h, 5000);
}

}  // namespace store
