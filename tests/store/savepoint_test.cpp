// One unit of database work, whole or not at all, inside the connection's
// implicit transaction, on a real database file seen by a second connection.
#include "store/savepoint.h"

#include <gtest/gtest.h>

#include <memory>

#include "store/db.h"
#include "tests/support/temp_dir.h"

namespace {

class SavepointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = std::make_unique<store::Db>(tmp / "t.db");
    a->execute("create table t (k text primary key)");
    b = std::make_unique<store::Db>(tmp / "t.db");
  }
  void put(const std::string& k) { a->execute("insert into t values (?)", {k}); }
  bool has(store::Db& db, const std::string& k) { return !db.query_one("select 1 from t where k = ?", {k}).empty(); }

  TempDir tmp;
  std::unique_ptr<store::Db> a, b;  // two connections on one file
};

// A unit begun with no transaction open waits for the commit like any
// change: its release commits nothing.
TEST_F(SavepointTest, AReleasedUnitWaitsForTheCommit) {
  {
    store::Savepoint unit(*a);
    put("x");
    unit.release();
  }
  EXPECT_TRUE(a->in_transaction());
  EXPECT_FALSE(has(*b, "x"));
  a->commit();
  EXPECT_FALSE(a->in_transaction());
  EXPECT_TRUE(has(*b, "x"));
}

// Undone by roll_back or by leaving the scope unreleased: the unit's
// statements go, what the transaction held before stays to be committed.
TEST_F(SavepointTest, AFailedUnitUndoesOnlyItsOwnStatements) {
  for (bool explicit_roll_back : {true, false}) {
    SCOPED_TRACE(explicit_roll_back);
    const std::string before = explicit_roll_back ? "b1" : "b2", inside = explicit_roll_back ? "i1" : "i2";
    put(before);
    {
      store::Savepoint unit(*a);
      put(inside);
      a->execute("update t set k = k || '!' where k = ?", {before});
      if (explicit_roll_back) {
        EXPECT_TRUE(unit.roll_back());
      }
    }
    EXPECT_TRUE(a->in_transaction());
    EXPECT_FALSE(has(*a, inside));
    a->commit();
    EXPECT_TRUE(has(*b, before));
    EXPECT_FALSE(has(*b, inside));
  }
}

// SQLite rolled the whole transaction back by itself: the unit says so,
// for the changes before it are gone too.
TEST_F(SavepointTest, RollBackReportsATransactionThatIsGone) {
  put("before");
  store::Savepoint unit(*a);
  put("inside");
  a->execute("ROLLBACK");  // what SQLite does on some errors, a full disk among them
  EXPECT_FALSE(unit.roll_back());
  EXPECT_FALSE(a->in_transaction());
  EXPECT_FALSE(has(*a, "before"));
}

}  // namespace
