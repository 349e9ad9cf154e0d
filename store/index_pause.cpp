// Indexes of target_file dropped for a large write and built again after it.
#include "store/index_pause.h"

#include "store/db.h"
#include "store/schema.h"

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
  db_.commit();
  for (const std::string& name : indexes_) db_.execute(Fn_Index_SQL(name));
  active_ = false;
}
