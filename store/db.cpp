// SQLite connection wrapper: implicit transactions, cached statements.
#include "store/db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "platform/file_access.h"
#include "platform/file_io.h"
#include "store/stop_request.h"

namespace store {

void Db::DbClose::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void Db::StmtFinalize::operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }

Db::Db(const std::string& path, std::chrono::milliseconds busy_timeout) : busy_timeout_(busy_timeout), path_(path) {
  // SQLite's count of the memory it holds takes a lock around every
  // allocation; nothing here reads that count. Only possible before SQLite
  // starts, so the first connection sets it, on the window's thread.
  static const bool no_memory_count = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)no_memory_count;
  sqlite3* raw = nullptr;
  // One thread at a time uses the connection (the background work opens
  // connections of its own), so SQLite need not lock it around every call
  // (with the lock on every allocation, some 5% of a scan's time).
  int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    std::string msg = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    throw DbError(rc, "cannot open database " + path + ": " + msg);
  }
  sqlite3_extended_result_codes(raw, 0);
  // A lock held elsewhere (another window, or the background checkpoint
  // cutting the log) is waited for up to the busy timeout, the window
  // drawing meanwhile.
  sqlite3_busy_handler(raw, &Db::busy_wait, this);
  // Write-ahead logging: a commit appends to the log instead of syncing the
  // database file and its journal, which makes the many small commits of
  // the statistics cache cheap, and a killed process never leaves a torn
  // database. With synchronous=NORMAL a power cut can lose the last commits
  // but never corrupts the file. A file that cannot take the log (opened
  // read-only, say) keeps its mode; the statements then report the error.
  sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  // The first commit after the log was wholly copied back cuts it to this
  // size; the background checkpoint cuts a larger log at once.
  sqlite3_exec(raw, ("PRAGMA journal_size_limit=" + std::to_string(kLogLimitBytes)).c_str(), nullptr, nullptr, nullptr);
  // Takes the place of SQLite's own checkpoint after a commit, which would
  // copy the log and sync the file on the window's thread.
  sqlite3_wal_hook(raw, &Db::wal_hook, this);
  // Temporary tables and sort spills of the bulk statements stay in memory.
  sqlite3_exec(raw, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
  // SQLite took the file's identity from its open descriptor; the path
  // naming the same inode now ties this identity to that file.
  identity_ = platform::file_id_of(path);
  if (identity_ && !has_own_file(raw)) file_lost_ = true;
  try {
    fit_cache();
  } catch (const DbError&) {
    // Not a database, say: the statements that follow report it.
  }
}

bool Db::read_only() const { return sqlite3_db_readonly(db_.get(), "main") == 1; }

bool Db::has_own_file(sqlite3* connection) const {
  if (!identity_) return true;
  if (file_lost_) return false;
  // SQLite compares the inode it opened with what the path names now; the
  // identity adds the device.
  int moved = 0;
  if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) return false;
  return platform::file_id_of(path_) == identity_;
}

void Db::require_own_file() {
  if (has_own_file(db_.get())) return;
  file_lost_ = true;
  let_go_of_file();
  throw DbError(SQLITE_READONLY_DBMOVED, kDatabaseFileLostText);
}

sqlite3* Db::open_beside(int& rc) {
  rc = SQLITE_READONLY_DBMOVED;
  if (file_lost_) return nullptr;
  sqlite3* own = nullptr;
  rc = sqlite3_open_v2(path_.c_str(), &own, SQLITE_OPEN_READWRITE, nullptr);
  const bool same = rc == SQLITE_OK ? has_own_file(own) : !identity_ || platform::file_id_of(path_) == identity_;
  if (same) return own;
  // A connection that has read nothing has opened neither the log nor the
  // index, so closing it leaves both alone.
  file_lost_ = true;
  sqlite3_close_v2(own);
  rc = SQLITE_READONLY_DBMOVED;
  return nullptr;
}

int64_t Db::log_bytes() const {
  platform::FileStatus log;
  return platform::status_of_path(path_ + "-wal", platform::Links::follow, log) ? log.size : 0;
}

void Db::let_go_of_file() {
  if (let_go_) return;
  let_go_ = true;
  sqlite3* h = db_.get();
  // What the open transaction wrote cannot be saved; rolled back, it holds
  // no lock another window would wait for.
  if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
  // The log and index files are still the ones at the path unless they were
  // replaced too. Emptied, the log holds nothing that a later connection
  // could copy into the file that now lies at the path; the copy goes into
  // the file this connection has open, wherever it is now. Kept on close,
  // the two files are never removed by name.
  int persist = 1;
  sqlite3_file_control(h, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  sqlite3_busy_handler(h, nullptr, nullptr);
  sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_handler(h, &Db::busy_wait, this);
}

void Db::fit_cache() {
  // Above a few tens of MiB the cache buys no time (the operating system
  // caches the file too) but costs memory for every recorded file.
  constexpr int64_t kMin = 8ll << 20, kMax = 32ll << 20;
  const Row pages = query_one("PRAGMA page_count");
  const Row page_size = query_one("PRAGMA page_size");
  int64_t bytes = 0;
  if (!pages.empty() && !page_size.empty() && is_int(pages[0]) && is_int(page_size[0]))
    bytes = as_int(pages[0]) * as_int(page_size[0]);
  set_cache_bytes(std::clamp(bytes / 3, kMin, kMax));
}

SmallCache::SmallCache(Db& db) : db_(db) {
  if (db_.small_caches_++ == 0) db_.set_cache_bytes(2ll << 20);
}

SmallCache::~SmallCache() {
  if (--db_.small_caches_ > 0) return;
  try {
    db_.fit_cache();
  } catch (const DbError&) {
    // The connection keeps the small cache; the lists are then slower.
  }
}

void Db::set_cache_bytes(int64_t bytes) {
  if (bytes == cache_bytes_) return;
  // A negative size is in KiB.
  sqlite3_exec(db_.get(), ("PRAGMA cache_size=" + std::to_string(-bytes / 1024)).c_str(), nullptr, nullptr, nullptr);
  cache_bytes_ = bytes;
}

StatementRedraw::StatementRedraw(Db& db, std::function<void()> redraw)
    : db_(db), redraw_(std::move(redraw)), last_(std::chrono::steady_clock::now()), outer_(db.redraw_) {
  db_.redraw_ = this;
  // Every 1000 virtual-machine steps: cheap, and well under 50 ms apart.
  sqlite3_progress_handler(db_.handle(), 1000, &StatementRedraw::tick, this);
  if (db_.settle_checkpoint_) {
    db_.settle_checkpoint_ = false;
    db_.wait_for_checkpoint();
  }
}

StatementRedraw::~StatementRedraw() {
  db_.redraw_ = outer_;
  if (outer_) sqlite3_progress_handler(db_.handle(), 1000, &StatementRedraw::tick, outer_);
  else sqlite3_progress_handler(db_.handle(), 0, nullptr, nullptr);
}

void StatementRedraw::turn() {
  try {
    redraw_();
  } catch (...) {
    // A failed redraw must not abort the statement.
  }
  last_ = std::chrono::steady_clock::now();
}

int StatementRedraw::tick(void* p) {
  auto* self = static_cast<StatementRedraw*>(p);
  if (std::chrono::steady_clock::now() - self->last_ >= std::chrono::milliseconds(50)) self->turn();
  return 0;
}

CheckpointPause::CheckpointPause(Db& db) : db_(db) {
  if (db_.pauses_++ == 0) db_.settle_checkpoint_ = true;
}

CheckpointPause::~CheckpointPause() {
  if (--db_.pauses_ > 0) return;
  db_.settle_checkpoint_ = false;
  db_.checkpoint_in_background();
}

int Db::wal_hook(void* self, sqlite3*, const char*, int pages) {
  auto* db = static_cast<Db*>(self);
  if (pages < db->written_back_pages_) db->written_back_pages_ = 0;  // the log started afresh
  if (db->pauses_ == 0) {
    if (pages >= kCheckpointPages) db->checkpoint_in_background();
  } else if (pages - db->written_back_pages_ >= kCheckpointPages) {
    db->write_back_log_in_background();
    db->written_back_pages_ = pages;
  }
  return 0;  // SQLITE_OK
}

void Db::write_back_log_in_background() {
  // While a long operation keeps the log from being checkpointed, the log
  // grows unsynced; the checkpoint at its end would then sync hundreds of
  // megabytes at once, and the file system holds this connection's next
  // appends to the log for as long (a second and more). Writing the log out
  // as it grows leaves that sync little to do. The pages still reach the
  // disk only through the checkpoint's own sync, as before. Skipped while
  // the thread is busy: the next commit asks again.
  {
    const std::lock_guard<std::mutex> lock(background_mutex_);
    if (background_running_) return;
  }
  if (file_lost_) return;
  ask_background(Work::write_back);
}

void Db::checkpoint_in_background() { ask_background(Work::checkpoint); }

void Db::ask_background(Work work) {
  {
    const std::lock_guard<std::mutex> lock(background_mutex_);
    if (work == Work::write_back) want_write_back_ = true;
    if (work == Work::checkpoint) want_checkpoint_ = true;
    if (work == Work::truncate) want_truncate_ = true;
    // A running thread takes the new work before it ends.
    if (background_running_) return;
    background_running_ = true;
  }
  // The last thread has given up its work and is on its way out.
  if (background_.joinable()) background_.join();
  background_ = std::thread([this] { run_background(); });
}

Db::Work Db::next_background_work() {
  const std::lock_guard<std::mutex> lock(background_mutex_);
  // A checkpoint that truncates does what a plain one would.
  if (want_truncate_) {
    want_truncate_ = want_checkpoint_ = want_write_back_ = false;
    return Work::truncate;
  }
  if (want_checkpoint_) {
    want_checkpoint_ = want_write_back_ = false;
    return Work::checkpoint;
  }
  if (want_write_back_) {
    want_write_back_ = false;
    return Work::write_back;
  }
  background_running_ = false;
  return Work::none;
}

void Db::run_background() {
  for (Work work = next_background_work(); work != Work::none; work = next_background_work()) {
    if (work == Work::write_back) {
      platform::start_writeback_of_open_file(path_ + "-wal");
      continue;
    }
    int rc = SQLITE_OK;
    std::string error;
    sqlite3* own = open_beside(rc);
    if (rc == SQLITE_OK) {
      // Passive: copies what no reader still needs and never waits for a
      // writer, so this connection's statements go on meanwhile. A failure
      // (a full disk, say) leaves the log as it is, for the next checkpoint.
      // A new connection opens the log only with its first read.
      sqlite3_busy_timeout(own, static_cast<int>(busy_timeout_.count()));
      sqlite3_exec(own, "PRAGMA schema_version", nullptr, nullptr, nullptr);
      if (work == Work::truncate) {
        rc = sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      } else {
        int log_frames = 0, copied = 0;
        const int passive = sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames, &copied);
        // A log wholly back in the file and longer than the limit is cut
        // now, not at the next operation's first commit, which may come
        // hours later: a duplicate cleaner often runs on a nearly full
        // disk. It is cut to nothing; the next operation grows it again. A
        // reader or writer keeps it as it is (no wait): the connection's own
        // limit then cuts it at its next commit.
        if (passive == SQLITE_OK && log_frames > 0 && log_frames == copied && log_bytes() > kLogLimitBytes) {
          sqlite3_busy_timeout(own, 0);
          sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
      }
    }
    if (rc != SQLITE_OK && error.empty()) error = own ? sqlite3_errmsg(own) : sqlite3_errstr(rc);
    sqlite3_close_v2(own);
    if (work == Work::truncate) {
      truncate_rc_ = rc;
      truncate_error_ = error;
    }
  }
}

int Db::busy_wait(void* self, int count) {
  auto* db = static_cast<Db*>(self);
  using clock = std::chrono::steady_clock;
  const auto now = clock::now();
  if (count == 0) db->busy_since_ = now;
  if (now - db->busy_since_ >= db->busy_timeout_) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (db->redraw_ && clock::now() - db->redraw_->last_ >= std::chrono::milliseconds(50)) db->redraw_->turn();
  return 1;
}

void Db::wait_redrawing(const std::function<bool()>& done, const std::function<void()>& keep_alive) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!done()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (keep_alive) {
      if (clock::now() - last < std::chrono::milliseconds(50)) continue;
      keep_alive();
      last = clock::now();
    } else if (redraw_ && clock::now() - redraw_->last_ >= std::chrono::milliseconds(50)) {
      redraw_->turn();
    }
  }
}

void Db::wait_for_checkpoint(const std::function<void()>& keep_alive) {
  wait_redrawing(
      [this] {
        const std::lock_guard<std::mutex> lock(background_mutex_);
        return !background_running_;
      },
      keep_alive);
  if (background_.joinable()) background_.join();
}

namespace {
// What the window's thread tells the thread of a piece of work apart: stop.
// Its connection's progress handler then interrupts the running statement,
// and its busy handler gives up waiting for another connection's lock.
struct ApartStop {
  std::atomic<bool> asked{false};
  std::chrono::milliseconds busy_timeout;
  std::chrono::steady_clock::time_point busy_since;  // the other thread's only
};

int apart_progress(void* p) { return static_cast<ApartStop*>(p)->asked ? 1 : 0; }

int apart_busy(void* p, int count) {
  auto* stop = static_cast<ApartStop*>(p);
  const auto now = std::chrono::steady_clock::now();
  if (count == 0) stop->busy_since = now;
  if (stop->asked || now - stop->busy_since >= stop->busy_timeout) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return 1;
}
}  // namespace

int Db::run_apart(const std::function<int(sqlite3*)>& work, const std::function<void()>& keep_alive,
                  std::string& error) {
  int rc = SQLITE_OK;
  std::atomic<bool> done{false};
  ApartStop stop;
  stop.busy_timeout = busy_timeout_;
  std::thread apart([&] {
    sqlite3* own = open_beside(rc);
    if (rc == SQLITE_OK) {
      sqlite3_busy_handler(own, &apart_busy, &stop);
      sqlite3_progress_handler(own, 1000, &apart_progress, &stop);
      rc = work(own);
    }
    if (rc == SQLITE_READONLY_DBMOVED) error = kDatabaseFileLostText;
    else if (rc != SQLITE_OK) error = own ? sqlite3_errmsg(own) : sqlite3_errstr(rc);
    sqlite3_close_v2(own);
    done = true;
  });
  try {
    wait_redrawing([&done] { return done.load(); }, keep_alive);
  } catch (...) {
    // The thread uses this frame's values: it ends before they go.
    stop.asked = true;
    apart.join();
    throw;
  }
  apart.join();
  return rc;
}

void Db::execute_apart(const std::string& sql, const std::function<void()>& keep_alive) {
  wait_for_checkpoint(keep_alive);
  commit();
  require_own_file();
  std::string error;
  const int rc = run_apart([&sql](sqlite3* own) { return sqlite3_exec(own, sql.c_str(), nullptr, nullptr, nullptr); },
                           keep_alive, error);
  if (rc == SQLITE_READONLY_DBMOVED) require_own_file();
  if (rc != SQLITE_OK) throw DbError(rc, error + " [" + sql + "]");
}

void Db::query_each_apart(const std::string& sql, const Row& params, const std::function<void(Row&)>& take,
                          const std::function<void()>& keep_alive) {
  // A database without a file (in memory) has no second connection either.
  if (!identity_ || in_transaction() || !has_own_file(db_.get())) {
    query_each(sql, params, take);
    return;
  }
  std::string error;
  const int rc = run_apart(
      [&](sqlite3* own) {
        sqlite3_stmt* raw = nullptr;
        int step = sqlite3_prepare_v2(own, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
        const std::unique_ptr<sqlite3_stmt, StmtFinalize> st(raw);
        if (step == SQLITE_OK) step = bind_values(raw, params);
        while (step == SQLITE_OK || step == SQLITE_ROW) {
          step = sqlite3_step(raw);
          if (step != SQLITE_ROW) break;
          Row row = read_row(raw);
          take(row);
        }
        return step == SQLITE_DONE ? SQLITE_OK : step;
      },
      keep_alive, error);
  if (rc == SQLITE_READONLY_DBMOVED) {
    // The path names another file now: this connection still reads its own.
    query_each(sql, params, take);
    return;
  }
  if (rc != SQLITE_OK) throw DbError(rc, error + " [" + sql + "]");
}

void Db::checkpoint_truncating(const std::function<void()>& keep_alive) {
  // On the background thread too: the copy ends with a sync of the whole
  // file, which would hold the window's thread for as long.
  require_own_file();
  wait_for_checkpoint(keep_alive);
  ask_background(Work::truncate);
  wait_for_checkpoint(keep_alive);
  if (truncate_rc_ == SQLITE_READONLY_DBMOVED) require_own_file();
  if (truncate_rc_ != SQLITE_OK && truncate_rc_ != SQLITE_BUSY)
    throw DbError(truncate_rc_, truncate_error_ + " [wal_checkpoint(TRUNCATE)]");
}

Db::~Db() {
  wait_for_checkpoint();
  cache_.clear();  // statements before the connection
}

void Db::check(int rc, const std::string& context) const {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  throw DbError(rc, std::string(sqlite3_errmsg(db_.get())) + " [" + context + "]");
}

// True for the statements before which a transaction is opened implicitly.
static bool opens_transaction(const std::string& sql) {
  size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  std::string word;
  while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
  return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE";
}

sqlite3_stmt* Db::prepare(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) return it->second.get();
  sqlite3_stmt* st = nullptr;
  check(sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &st, nullptr), sql);
  // A schema change (a drop, say) makes SQLite re-prepare on its own, so
  // keeping statements across such changes is safe.
  cache_.emplace(sql, std::unique_ptr<sqlite3_stmt, StmtFinalize>(st));
  return st;
}

std::string sql_value_rows(size_t rows, size_t columns) {
  std::string row = "(";
  for (size_t c = 0; c < columns; ++c) row += c ? ", ?" : "?";
  row += ")";
  std::string out;
  for (size_t r = 0; r < rows; ++r) out += (r ? ", " : "") + row;
  return out;
}

int Db::bind_values(sqlite3_stmt* st, const Row& params) {
  for (size_t i = 0; i < params.size(); ++i) {
    int idx = static_cast<int>(i + 1);
    const Value& v = params[i];
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(v)) rc = sqlite3_bind_null(st, idx);
    else if (auto b = std::get_if<bool>(&v)) rc = sqlite3_bind_int64(st, idx, *b ? 1 : 0);
    else if (auto n = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(st, idx, *n);
    else if (auto d = std::get_if<double>(&v)) rc = sqlite3_bind_double(st, idx, *d);
    else if (auto s = std::get_if<std::string>(&v))
      rc = sqlite3_bind_text(st, idx, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

Row Db::read_row(sqlite3_stmt* st) {
  // Counted after the step: a cached statement that SQLite re-prepared
  // after a schema change may have a different number of columns.
  const int ncol = sqlite3_column_count(st);
  Row row;
  row.reserve(ncol);
  for (int c = 0; c < ncol; ++c) {
    switch (sqlite3_column_type(st, c)) {
      case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, c))); break;
      case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_blob(st, c));
        row.emplace_back(std::string(p ? p : "", sqlite3_column_bytes(st, c)));
        break;
      }
      default: row.emplace_back(std::monostate{}); break;
    }
  }
  return row;
}

Rows Db::query(const std::string& sql, const Row& params) {
  Rows rows;
  query_each(sql, params, [&rows](Row& row) { rows.push_back(std::move(row)); });
  return rows;
}

void Db::query_each(const std::string& sql, const Row& params, const std::function<void(Row&)>& take) {
  sqlite3_stmt* st = prepare(sql);
  // A write transaction begins here (a definition or VACUUM is one of its
  // own): only on the file this connection opened.
  if (!sqlite3_stmt_readonly(st) && sqlite3_txn_state(db_.get(), "main") != SQLITE_TXN_WRITE) require_own_file();
  if (opens_transaction(sql) && sqlite3_get_autocommit(db_.get()))
    check(sqlite3_exec(db_.get(), "BEGIN", nullptr, nullptr, nullptr), "BEGIN");
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  struct Reset {
    sqlite3_stmt* st;
    ~Reset() { sqlite3_reset(st); }
  } reset{st};
  check(bind_values(st, params), sql);
  for (;;) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) check(rc, sql);
    Row row = read_row(st);
    take(row);
  }
}

Row Db::query_one(const std::string& sql, const Row& params) {
  Rows rows = query(sql, params);
  if (rows.empty()) return {};
  return std::move(rows.front());
}

void Db::commit() {
  if (!sqlite3_get_autocommit(db_.get())) {
    // The file may have gone while the transaction was open.
    if (sqlite3_txn_state(db_.get(), "main") == SQLITE_TXN_WRITE) require_own_file();
    check(sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr), "COMMIT");
  }
  // Every commit is a point where an operation may end: a closed window's
  // stop request ends it here, with all it wrote committed.
  stop_here_if_requested();
}

bool Db::in_transaction() const { return !sqlite3_get_autocommit(db_.get()); }

}  // namespace store
