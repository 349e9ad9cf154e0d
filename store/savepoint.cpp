// Savepoint around one unit of database work.
#include "store/savepoint.h"

#include "store/db.h"

namespace store {

namespace {
// One name serves every unit: nested savepoints of one name are allowed,
// and ROLLBACK TO and RELEASE reach the innermost one.
const char* const kBegin = "SAVEPOINT unit";
const char* const kRelease = "RELEASE unit";
const char* const kRollBack = "ROLLBACK TO unit";
}  // namespace

Savepoint::Savepoint(Db& db) : db_(db) {
  if (!db_.in_transaction()) db_.execute("BEGIN");
  db_.execute(kBegin);
  open_ = true;
}

Savepoint::~Savepoint() {
  if (open_) roll_back();
}

void Savepoint::release() {
  db_.execute(kRelease);
  open_ = false;
}

bool Savepoint::roll_back() {
  if (!open_) return true;
  open_ = false;
  // Rolled back by SQLite already: the savepoint went with the transaction.
  if (!db_.in_transaction()) return false;
  try {
    db_.execute(kRollBack);
    db_.execute(kRelease);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace store
