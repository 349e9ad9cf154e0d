// The database's write lock held ahead of work that must be followed by a
// database change, and the quiet write-ahead-log checkpoint after writing.
#pragma once

namespace store {

class Db;
class DbError;

// The error says another connection holds a lock (busy or locked).
bool is_lock_conflict(const DbError& e);

// Makes sure this connection holds the database's write lock: confirms an
// open write transaction, or ends a read-only one and begins an immediate
// transaction. False when another connection keeps the lock past the busy
// timeout; other failures throw DbError, also a database file no longer at
// its path (Db::require_own_file).
bool hold_database_write_lock(Db& db);

// Copies the write-ahead log back into the database file and truncates it,
// so that the file's size shows the data. Does nothing inside a transaction;
// a checkpoint that finds readers or a writer elsewhere is no error and is
// left for the next one.
void checkpoint_quietly(Db& db);

}  // namespace store
