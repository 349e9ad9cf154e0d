// One writer at a time: the operations that rewrite recorded files or counts
// (scan, un-marking, minimum-size change with its recount, delete and
// archive, database reset, compaction) share one guard, inside this process
// and, through a lock file in the data folder, between windows. While one
// holds it, a second is refused before it changes anything. The guard is
// released on every way out of the holder, also when it throws; on release
// the write-ahead log is checkpointed, so that the database file holds the
// data the operation wrote.
//
// The writer's three locks, one file each: this guard (what an operation
// takes), writer_lock_file.h (its part between windows) and
// writer_database_lock.h (SQLite's write lock, held before a step on disk
// that a database change must follow).
#pragma once

#include <memory>
#include <string>

namespace store {

class WriterLockFile;

class WriterGuard {
 public:
  // Takes the guard for the named operation when it is free. Throws
  // DbError when the database file the connection has open is no longer at
  // its path (Db::require_own_file).
  explicit WriterGuard(const std::string& operation);
  ~WriterGuard();
  WriterGuard(const WriterGuard&) = delete;
  WriterGuard& operator=(const WriterGuard&) = delete;

  bool acquired() const { return acquired_; }

  // When refused: what holds the guard, for the refusal text; another
  // window's operation reads "其他窗口的" + its name.
  const std::string& blocker() const { return blocker_; }

  // The operation of this process holding the guard, "" when free.
  static const std::string& holder();

 private:
  bool acquired_ = false;
  std::string blocker_;
  std::unique_ptr<WriterLockFile> process_lock_;
};

}  // namespace store
