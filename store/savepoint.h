// One unit of database work applied whole or not at all, inside the
// connection's open transaction: SAVEPOINT ahead of it, RELEASE after it,
// and on failure ROLLBACK TO and RELEASE, which undo the unit's statements
// and keep the transaction with whatever it held before the unit.
#pragma once

namespace store {

class Db;

class Savepoint {
 public:
  // Opens the transaction first when none is open: a SAVEPOINT outside one
  // would begin a transaction that its RELEASE commits, and the unit's
  // changes are to wait for the caller's commit like any other change.
  // Throws DbError.
  explicit Savepoint(Db& db);
  // Undoes the unit unless it was released or rolled back; never throws.
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;

  // Keeps the unit's changes in the transaction. Throws DbError; the unit
  // is then still to be rolled back.
  void release();
  // Undoes the unit's changes; never throws. False when the transaction
  // itself is gone or in an unknown state: on some errors (a full disk, an
  // I/O error) SQLite rolls the whole transaction back by itself, and the
  // changes made before the unit went with it. Does nothing once the unit
  // was released or rolled back.
  bool roll_back();

 private:
  Db& db_;
  bool open_ = false;
};

}  // namespace store
