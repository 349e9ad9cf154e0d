// Indexes of target_file dropped for a large write and built again after it.
#include "store/index_pause.h"

#include "store/db.h"
#include "store/schema.h"
#include "store/stop_request.h"

namespace store {

namespace {

// While it lives, the connection's sorts go through temporary files, up to
// four of them sorted at once on helper threads; its temporary storage is in
// memory again after. The storage changes only outside a transaction, and
// the connection's temporary tables go with each change (none is in use
// between an operation's stages).
class SortInFiles {
 public:
  explicit SortInFiles(Db& db) : db_(db) {
    db_.commit();
    db_.execute("PRAGMA temp_store=FILE");
    db_.execute("PRAGMA threads=4");
  }
  ~SortInFiles() {
    try {
      db_.commit();
      db_.execute("PRAGMA threads=0");
      db_.execute("PRAGMA temp_store=MEMORY");
    } catch (...) {
      // The connection goes on sorting in files: slower, never wrong. (Also
      // a stop at the commit: a destructor must not throw.)
    }
  }
  SortInFiles(const SortInFiles&) = delete;
  SortInFiles& operator=(const SortInFiles&) = delete;

 private:
  Db& db_;
};

// Builds one index of target_file with its sort in files: SQLite then sorts
// runs the size of the page cache and merges them while it writes the index.
// With the temporary storage in memory it sorts every key at once in one
// step: at 400,000 files the digest index took 1.6 s instead of 0.8 s and
// 70 MB instead of 16 MB, and held the window for 0.6 s, since the
// statement's progress callback does not run inside that step. The files go
// to the temporary folder, not beside the database; when they find no room
// there, the index is sorted in memory.
void build_index(Db& db, const std::string& name) {
  try {
    const SortInFiles in_files(db);
    db.execute(index_sql(name));
    return;
  } catch (const DbError&) {
    // A failed build leaves nothing behind: the statement is its own
    // transaction.
  }
  db.execute(index_sql(name));
}

}  // namespace

IndexPause::IndexPause(Db& db, std::vector<std::string> indexes) : db_(db), indexes_(std::move(indexes)) {}

IndexPause::~IndexPause() {
  // A stopped operation does not wait for the build: start-up creates the
  // missing index.
  if (stop_requested()) return;
  try {
    restore();
  } catch (...) {
    // Start-up creates the missing index.
  }
}

void IndexPause::pause_if_worth(int64_t rows_written) {
  if (active_ || rows_written < kMinRows) return;
  const int64_t rows = as_int(db_.query_one("select count(*) from target_file")[0]);
  if (rows_written * 4 < rows) return;
  // An index cannot be dropped inside a transaction that other statements
  // of the operation still read through.
  db_.commit();
  active_ = true;
  for (const std::string& name : indexes_) db_.execute("drop index if exists " + name + ";");
}

void IndexPause::restore() {
  if (!active_) return;
  for (const std::string& name : indexes_) build_index(db_, name);
  active_ = false;
}

}  // namespace store
