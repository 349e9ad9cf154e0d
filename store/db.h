// The one SQLite connection of the program, with the implicit transactions of
// a classic database driver: a deferred BEGIN is issued before the first
// INSERT, UPDATE, DELETE or REPLACE while no transaction is open, and lasts
// until commit(). Other statements open none. Nothing is ever rolled back.
// Statements are prepared once per text and reused; every value is bound; a
// query reads all its rows before it returns.
#pragma once

#include <chrono>
#include <functional>
#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "store/value.h"

struct sqlite3;
struct sqlite3_stmt;

class StatementRedraw;

class DbError : public std::runtime_error {
 public:
  DbError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class Db {
 public:
  // Opens (and creates when missing) the database file with a 5 s busy
  // timeout. Throws DbError when the file cannot be opened.
  explicit Db(const std::string& path);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Runs one statement with its bound values and returns every row.
  Rows query(const std::string& sql, const Row& params = {});
  // Runs one statement and hands every row to `take` as it is read, so a
  // long result is never held whole. `take` must not use the connection.
  void query_each(const std::string& sql, const Row& params, const std::function<void(Row&)>& take);
  // The first row, or an empty row when there is none.
  Row query_one(const std::string& sql, const Row& params = {});
  // Runs one statement, discarding rows.
  void execute(const std::string& sql, const Row& params = {}) { query(sql, params); }

  // Ends the open transaction, if any.
  void commit();
  bool in_transaction() const;

  // Sizes the page cache for the work ahead: a third of the database file,
  // or of what rows_hint rows will take, between 8 MiB and 32 MiB. The
  // default 2 MiB cache makes every statement over a large database go to
  // the file for most of its pages.
  void fit_cache(int64_t rows_hint = 0);

  // Copies the write-ahead log back into the database file on a thread of
  // its own, over a connection of its own, so that the sync it ends with
  // stalls no statement of this one. Skipped while the last one still runs.
  void checkpoint_in_background();
  // Waits for the background checkpoint, if one runs.
  void wait_for_checkpoint();

  sqlite3* handle() const { return db_.get(); }
  const std::string& path() const { return path_; }

 private:
  struct DbClose {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalize {
    void operator()(sqlite3_stmt* st) const;
  };
  sqlite3_stmt* prepare(const std::string& sql);
  void check(int rc, const std::string& context) const;

  std::string path_;
  std::unique_ptr<sqlite3, DbClose> db_;
  std::map<std::string, std::unique_ptr<sqlite3_stmt, StmtFinalize>> cache_;
  int64_t cache_bytes_ = 0;
  // After a commit that leaves at least this many pages in the log (SQLite's
  // own default), the log is checkpointed in the background.
  static constexpr int kCheckpointPages = 1000;
  static int wal_hook(void* self, sqlite3*, const char*, int pages);
  // Starts writing the log's pages out on the background thread, unless it
  // is busy; used while checkpoints are paused.
  void write_back_log_in_background();
  int written_back_pages_ = 0;  // log size at the last such start
  friend class StatementRedraw;
  friend class CheckpointPause;
  int pauses_ = 0;  // CheckpointPause objects alive
  StatementRedraw* redraw_ = nullptr;
  std::thread checkpointer_;
  std::atomic<bool> checkpointing_{false};
};

// While it lives, one long statement on the connection calls `redraw` about
// every 50 ms of its run, so the window keeps drawing through it. `redraw`
// must not use the connection. Nests: the innermost one is in effect.
class StatementRedraw {
 public:
  StatementRedraw(Db& db, std::function<void()> redraw);
  ~StatementRedraw();
  StatementRedraw(const StatementRedraw&) = delete;
  StatementRedraw& operator=(const StatementRedraw&) = delete;

 private:
  static int tick(void* self);
  Db& db_;
  std::function<void()> redraw_;
  std::chrono::steady_clock::time_point last_;
  StatementRedraw* outer_;
};

// Keeps SQLite from copying the write-ahead log back into the database file
// at the commits of a long operation: such a checkpoint syncs the file and
// would stall the operation in its middle. The log is checkpointed between
// operations instead: the outermost pause, on its way out, checkpoints in
// the background. Nests.
class CheckpointPause {
 public:
  explicit CheckpointPause(Db& db);
  ~CheckpointPause();
  CheckpointPause(const CheckpointPause&) = delete;
  CheckpointPause& operator=(const CheckpointPause&) = delete;

 private:
  Db& db_;
};
