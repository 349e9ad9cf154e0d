// The one SQLite connection of the program, with the implicit transactions of
// a classic database driver: a deferred BEGIN is issued before the first
// INSERT, UPDATE, DELETE or REPLACE while no transaction is open, and lasts
// until commit(). Other statements open none. Nothing is rolled back here:
// a Savepoint (store/savepoint.h) undoes one unit, a caller a failed commit.
// Statements are prepared once per text and reused; every value is bound; a
// query reads all its rows before it returns.
#pragma once

#include <chrono>
#include <functional>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/file_id.h"
#include "store/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class StatementRedraw;

// A failed SQLite call: its result code, and for developers SQLite's message
// with the statement. The user reads the code's Chinese reason
// (store/error_text.h), never the message.
class DbError : public std::runtime_error {
 public:
  DbError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Why a write was refused when the database's path no longer names the file
// the connection has open.
inline const std::string kDatabaseFileLostText = "数据库文件已被移走或替换，本次更改无法保存。请关闭程序后重新启动。";

class Db {
 public:
  // How long a statement waits for a lock another connection holds before
  // it fails with SQLITE_BUSY: the program's connection waits 5 s.
  static constexpr std::chrono::milliseconds kBusyTimeout{5000};

  // Opens (and creates when missing) the database file; a statement waits
  // up to `busy_timeout` for another connection's lock. Throws DbError when
  // the file cannot be opened.
  explicit Db(const std::string& path, std::chrono::milliseconds busy_timeout = kBusyTimeout);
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

  // Sizes the page cache for the lists: a third of the database file,
  // between 8 MiB and 32 MiB. The default 2 MiB cache makes every list over
  // a large database go to the file for most of its pages. Set when the
  // connection opens.
  void fit_cache();

  // Copies the write-ahead log back into the database file on a thread of
  // its own, over a connection of its own, so that the sync it ends with
  // stalls no statement of this one, and cuts a log longer than
  // kLogLimitBytes once all of it is back. Asked while the thread is busy,
  // it runs as soon as the thread's current work is done. Nothing is done
  // once the path names another file than this connection's.
  void checkpoint_in_background();
  // Waits for the background thread's work (checkpoint or log write-out),
  // if any. While the innermost StatementRedraw lives, the wait is cut into
  // slices between which it redraws, so the window keeps drawing however
  // long the checkpoint's sync takes. Given `keep_alive`, the slices call it
  // instead, about every 50 ms (see query_each_apart).
  void wait_for_checkpoint(const std::function<void()>& keep_alive = {});
  // Copies the whole log back and cuts it to nothing, on the background
  // thread, waiting as wait_for_checkpoint does. Throws DbError when the
  // checkpoint fails; a reader or writer that keeps it from finishing is no
  // failure (the log then stays as it is).
  void checkpoint_truncating(const std::function<void()>& keep_alive = {});

  // Commits, then runs one statement without values over a connection of
  // its own on a thread of its own, waiting as wait_for_checkpoint does:
  // for a statement that cannot be split and would hold the window for
  // long. Throws DbError when it fails. With `keep_alive` the wait calls it
  // as query_each_apart does, and when it throws, the statement is
  // interrupted (SQLite rolls it back) and the exception passes on.
  void execute_apart(const std::string& sql, const std::function<void()>& keep_alive = {});

  // Runs one query over a connection of its own on a thread of its own and
  // hands every row to `take` there (so `take` touches nothing but its own
  // data), while this thread calls `keep_alive` about every 50 ms. Those
  // calls come between waits, outside every statement of this connection,
  // so they may run window handlers that use it. When `keep_alive` throws,
  // the query is interrupted and the exception passes on once the other
  // thread has ended. The other connection sees what is committed: while a
  // transaction is open here (another operation's uncommitted rows), or once
  // the path names another file, the query runs here instead, with no call
  // of `keep_alive`. Throws DbError when it fails.
  void query_each_apart(const std::string& sql, const Row& params, const std::function<void(Row&)>& take,
                        const std::function<void()>& keep_alive);

  // True when SQLite could open the file for reading only (its permissions,
  // or a read-only file system): every write will fail.
  bool read_only() const;

  // Throws DbError (SQLITE_READONLY_DBMOVED, kDatabaseFileLostText) when the
  // path no longer names the file this connection opened: moved, removed or
  // replaced (a backup put back, say) while the window is open. Writes to
  // the file left behind would be lost, and a checkpoint by path would copy
  // this file's log into the one that took its place. From the first such
  // finding on, the connection writes nothing more and every later call
  // throws. Every write transaction passes here as it begins and commits.
  void require_own_file();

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
  // Binds the values in order; SQLite's result code.
  static int bind_values(sqlite3_stmt* st, const Row& params);
  // The current row of a stepped statement.
  static Row read_row(sqlite3_stmt* st);
  std::chrono::milliseconds busy_timeout_;
  static int busy_wait(void* self, int count);
  std::chrono::steady_clock::time_point busy_since_;
  // Sleeps in short slices until done(), calling keep_alive about every
  // 50 ms, or without one redrawing through the innermost StatementRedraw.
  void wait_redrawing(const std::function<bool()>& done, const std::function<void()>& keep_alive = {});
  // Runs `work` over a connection of its own (open_beside) on a thread of
  // its own and waits for it as wait_redrawing does. When keep_alive throws,
  // the other connection's statements are interrupted and its waits for a
  // lock given up; the exception passes on after that thread has ended.
  // Returns SQLite's result code, with its message in `error`.
  int run_apart(const std::function<int(sqlite3*)>& work, const std::function<void()>& keep_alive, std::string& error);
  void check(int rc, const std::string& context) const;

  // The file the connection opened, taken right after the open; none when
  // the path names no file (a database in memory). A connection opened by
  // path (this one or a background one) has the same file while its path
  // names this identity and SQLite finds the path unmoved for it. Safe on
  // any thread: it reads only the identity and `connection`.
  bool has_own_file(sqlite3* connection) const;
  // After the file was found lost: the open transaction goes, the log is
  // emptied into the file this connection has open, and the close will not
  // remove the log and index files by name (they may be another file's by
  // then). Once.
  void let_go_of_file();
  // A connection of its own on the path, for work on another thread: none,
  // with rc SQLITE_READONLY_DBMOVED, when the path names another file than
  // this connection's, which that work must never touch.
  sqlite3* open_beside(int& rc);
  int64_t log_bytes() const;  // size of the write-ahead log file, 0 when none
  std::optional<platform::FileId> identity_;
  std::atomic<bool> file_lost_{false};  // set by either thread
  bool let_go_ = false;

  std::string path_;
  std::unique_ptr<sqlite3, DbClose> db_;
  std::map<std::string, std::unique_ptr<sqlite3_stmt, StmtFinalize>> cache_;
  int64_t cache_bytes_ = 0;
  void set_cache_bytes(int64_t bytes);
  // After a commit that leaves at least this many pages in the log (SQLite's
  // own default), the log is checkpointed in the background.
  static constexpr int kCheckpointPages = 1000;
  // The size the log is cut back to once it is copied back into the file
  // (SQLite's journal_size_limit), so that a large operation's log does not
  // stay beside the database for the rest of the session.
  static constexpr int64_t kLogLimitBytes = 4ll << 20;
  static int wal_hook(void* self, sqlite3*, const char*, int pages);
  // Starts writing the log's pages out on the background thread, unless it
  // is busy; used while checkpoints are paused.
  void write_back_log_in_background();
  int written_back_pages_ = 0;  // log size at the last such start
  friend class StatementRedraw;
  friend class CheckpointPause;
  int pauses_ = 0;  // CheckpointPause objects alive
  friend class SmallCache;
  int small_caches_ = 0;  // SmallCache objects alive
  // Set by the outermost pause, which begins a long operation: its first
  // StatementRedraw waits, redrawing, for the checkpoint the operation
  // before it left running, so that the two do not compete for the disk.
  bool settle_checkpoint_ = false;
  StatementRedraw* redraw_ = nullptr;

  // The background thread: one at a time, taking the work asked of it until
  // none is left. Only the window's thread asks for work and waits for it.
  enum class Work { none, write_back, checkpoint, truncate };
  void ask_background(Work work);
  void run_background();
  Work next_background_work();
  std::thread background_;
  std::mutex background_mutex_;
  bool background_running_ = false;                                                 // under background_mutex_
  bool want_write_back_ = false, want_checkpoint_ = false, want_truncate_ = false;  // under background_mutex_
  int truncate_rc_ = 0;  // result of the last truncating checkpoint
  std::string truncate_error_;
};

// The placeholders of a multi-row VALUES list: rows times "(?, ...)" with
// `columns` values each, separated by ", ".
std::string sql_value_rows(size_t rows, size_t columns);

// While it lives, one long statement on the connection calls `redraw` about
// every 50 ms of its run, so the window keeps drawing through it. `redraw`
// must not use the connection. Nests: the innermost one is in effect.
// The first one inside the outermost CheckpointPause first waits for the
// background checkpoint, redrawing: the checkpoint writes and syncs the
// database file, and a walk or a statement reading from the disk meanwhile
// would wait behind that sync inside one call, where no redraw can break
// the wait up.
class StatementRedraw {
 public:
  StatementRedraw(Db& db, std::function<void()> redraw);
  ~StatementRedraw();
  StatementRedraw(const StatementRedraw&) = delete;
  StatementRedraw& operator=(const StatementRedraw&) = delete;

 private:
  friend class Db;  // its waits redraw through the innermost one
  static int tick(void* self);
  void turn();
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

// A page cache of 2 MiB for a scan or a recount while the object lives; the
// lists' cache (Db::fit_cache) after it. Their statements pass over the rows
// in table or index order and read each page about once, so a larger cache
// buys them little (with 400 MiB no stage ran faster; a recount alone over
// 400,000 files perhaps a tenth faster with 32 MiB) but costs its size in
// memory; and SQLite's commit takes longer the more pages the cache holds
// (the digest stage's 4,000 commits at 400,000 files took 0.3 s more with
// 32 MiB). Nests.
class SmallCache {
 public:
  explicit SmallCache(Db& db);
  ~SmallCache();
  SmallCache(const SmallCache&) = delete;
  SmallCache& operator=(const SmallCache&) = delete;

 private:
  Db& db_;
};

}  // namespace store
