// Indexes of target_file dropped for a large write and built again after it.
#include "store/index_pause.h"

#include "store/db.h"
#include "store/schema.h"

namespace {

// Builds one index of target_file with its sort in temporary files: SQLite
// then sorts runs the size of the page cache, up to four at a time on
// helper threads, and merges them while it writes the index. With the
// connection's temporary storage in memory it would sort every key at once
// in one step: at 400,000 files the digest index took 1.6 s instead of
// 0.8 s and 70 MB instead of 16 MB, and held the window for 0.6 s, since the
// statement's progress callback does not run inside that step. The
// temporary storage changes only outside a transaction (the connection's
// temporary tables go with the change; none is in use between operations'
// stages).
void build_sorting_in_files(Db& db, const std::string& name) {
  db.commit();
  struct Back {
    Db& db;
    ~Back() {
      try {
        db.commit();
        db.execute("PRAGMA threads=0");
        db.execute("PRAGMA temp_store=MEMORY");
      } catch (const DbError&) {
        // The connection keeps sorting in files: slower, never wrong.
      }
    }
  } back{db};
  db.execute("PRAGMA temp_store=FILE");
  db.execute("PRAGMA threads=4");
  db.execute(Fn_Index_SQL(name));
}

}  // namespace

IndexPause::IndexPause(Db& db, std::vector<std::string> indexes) : db_(db), indexes_(std::move(indexes)) {}

IndexPause::~IndexPause() {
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
  for (const std::string& name : indexes_) build_sorting_in_files(db_, name);
  active_ = false;
}
