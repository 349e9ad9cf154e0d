// The connection wrapper: implicit transactions, the statement cache, bound
// values and errors, on real database files.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>

#include "store/db.h"
#include "tests/support/temp_dir.h"

namespace {

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = std::make_unique<store::Db>(tmp / "t.db");
    a->execute("create table t (k text primary key, v)");
    b = std::make_unique<store::Db>(tmp / "t.db");
  }
  int64_t count_seen_by(store::Db& db) { return store::as_int(db.query_one("select count(*) from t")[0]); }

  TempDir tmp;
  std::unique_ptr<store::Db> a, b;  // two connections on one file
};

TEST_F(DbTest, WriteIsInvisibleToAnotherConnectionUntilCommit) {
  a->execute("insert into t values (?, ?)", {std::string("x"), int64_t{1}});
  EXPECT_TRUE(a->in_transaction());
  EXPECT_EQ(count_seen_by(*a), 1);
  EXPECT_EQ(count_seen_by(*b), 0);
  a->commit();
  EXPECT_FALSE(a->in_transaction());
  EXPECT_EQ(count_seen_by(*b), 1);
  a->commit();  // nothing open: no error
}

// A statement run apart first commits what this connection holds open (it
// would otherwise wait on this connection's own lock), its effect is seen
// here afterwards, and its failure is this connection's error.
TEST_F(DbTest, StatementRunApartCommitsFirstAndReportsItsFailure) {
  a->execute("insert into t values (?, ?)", {std::string("open"), int64_t{1}});
  a->execute_apart("insert into t values ('apart', 2)");
  EXPECT_FALSE(a->in_transaction());
  EXPECT_EQ(count_seen_by(*a), 2);
  EXPECT_EQ(count_seen_by(*b), 2);
  EXPECT_THROW(a->execute_apart("insert into t values ('apart', 3)"), store::DbError);  // the key is taken
  EXPECT_THROW(a->execute_apart("insert into nowhere values (1)"), store::DbError);
  EXPECT_EQ(count_seen_by(*a), 2);
}

// A query run apart hands over the same rows as one run here, and, inside
// an open transaction, the rows only this connection sees yet.
TEST_F(DbTest, QueryRunApartSeesWhatAQueryHereSees) {
  for (int i = 0; i < 5; ++i) a->execute("insert into t values (?, ?)", {"k" + std::to_string(i), int64_t{i}});
  a->commit();
  const std::string sql = "select k, v from t where v >= ? order by v desc";
  auto apart = [&] {
    store::Rows rows;
    a->query_each_apart(
        sql, {int64_t{2}}, [&rows](store::Row& r) { rows.push_back(r); }, [] {});
    return rows;
  };
  EXPECT_EQ(a->query(sql, {int64_t{2}}), apart());
  a->execute("insert into t values ('open', 9)");
  const store::Rows rows = apart();
  ASSERT_EQ(4u, rows.size());
  EXPECT_EQ("open", store::as_text(rows[0][0]));
  a->commit();
  EXPECT_THROW(a->query_each_apart(
                   "select nothing from nowhere", {}, [](store::Row&) {}, [] {}),
               store::DbError);
}

// A statement apart that would never end: the window's keep-alive call comes
// while it runs, and the stop it throws interrupts the statement and passes
// on once the other thread is done.
TEST_F(DbTest, AKeepAliveThatThrowsInterruptsTheStatementApart) {
  struct Stop {};
  const std::string endless = "with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c";
  const std::function<void(const std::function<void()>&)> runs[] = {
      [&](const std::function<void()>& keep_alive) { a->execute_apart(endless, keep_alive); },
      [&](const std::function<void()>& keep_alive) {
        a->query_each_apart(
            endless, {}, [](store::Row&) {}, keep_alive);
      },
  };
  for (const auto& run : runs) {
    int calls = 0;
    EXPECT_THROW(run([&calls] {
                   if (++calls == 2) throw Stop{};
                 }),
                 Stop);
    EXPECT_EQ(2, calls);
  }
  // The connection goes on as before.
  a->execute("insert into t values ('after', 1)");
  a->commit();
  EXPECT_EQ(1, count_seen_by(*b));
}

TEST_F(DbTest, OnlyDataChangesOpenATransaction) {
  const std::pair<const char*, bool> cases[] = {
      {"insert into t values ('i', 1)", true},
      {"  \n INSERT into t values ('j', 1)", true},
      {"update t set v = 2", true},
      {"Delete from t where k = 'i'", true},
      {"replace into t values ('r', 1)", true},
      {"select * from t", false},
      {"create table u (x)", false},
      {"create index IF NOT EXISTS u_idx on u (x)", false},
      {"drop table u", false},
      {"VACUUM main;", false},
  };
  for (const auto& [sql, opens] : cases) {
    SCOPED_TRACE(sql);
    a->execute(sql);
    EXPECT_EQ(a->in_transaction(), opens);
    a->commit();
  }
}

TEST_F(DbTest, DefinitionsJoinAnOpenTransaction) {
  a->execute("insert into t values ('p', 1)");
  a->execute("create table later (x)");
  EXPECT_TRUE(a->in_transaction());
  EXPECT_TRUE(b->query("select name from sqlite_master where name = 'later'").empty());
  a->commit();
  EXPECT_EQ(b->query("select name from sqlite_master where name = 'later'").size(), 1u);
}

TEST_F(DbTest, FailedStatementLeavesTheTransactionOpenAndNothingRolledBack) {
  a->execute("insert into t values ('kept', 1)");
  try {
    a->execute("insert into t values ('kept', 2)");
    FAIL() << "duplicate key accepted";
  } catch (const store::DbError& e) {
    EXPECT_EQ(e.code(), SQLITE_CONSTRAINT);
  }
  EXPECT_TRUE(a->in_transaction());
  a->commit();
  EXPECT_EQ(b->query("select k, v from t"), (store::Rows{{std::string("kept"), int64_t{1}}}));

  EXPECT_THROW(a->query("select nonsense from nowhere"), store::DbError);
  EXPECT_THROW(a->execute("insert into missing values (1)"), store::DbError);
}

TEST_F(DbTest, CachedStatementsRebindEveryCall) {
  // A value left bound from the previous call must not leak into the next.
  EXPECT_EQ(a->query_one("select ?1, ?2", {int64_t{1}, int64_t{2}}), (store::Row{int64_t{1}, int64_t{2}}));
  EXPECT_EQ(a->query_one("select ?1, ?2", {int64_t{3}}), (store::Row{int64_t{3}, store::kNoValue}));
  for (int i = 0; i < 5; ++i) a->execute("insert into t values (?, ?)", {std::to_string(i), int64_t{i}});
  EXPECT_EQ(a->query("select v from t where v >= ? order by v", {int64_t{3}}),
            (store::Rows{{int64_t{3}}, {int64_t{4}}}));
  EXPECT_EQ(a->query("select v from t where v >= ? order by v", {int64_t{5}}), store::Rows{});
  EXPECT_TRUE(a->query_one("select v from t where v >= ?", {int64_t{5}}).empty());
}

TEST_F(DbTest, CachedStatementFollowsASchemaChange) {
  a->execute("insert into t values ('x', 1)");
  a->commit();
  EXPECT_EQ(a->query("select * from t"), (store::Rows{{std::string("x"), int64_t{1}}}));
  a->execute("drop table t");
  a->execute("create table t (k, v, w)");
  a->execute("insert into t values ('y', 2, 3)");
  a->commit();
  EXPECT_EQ(a->query("select * from t"), (store::Rows{{std::string("y"), int64_t{2}, int64_t{3}}}));
}

TEST_F(DbTest, QueryFinishesItsStatementBeforeReturning) {
  for (int i = 0; i < 3; ++i) a->execute("insert into t values (?, 0)", {std::to_string(i)});
  a->commit();
  EXPECT_EQ(a->query("select k from t order by k").size(), 3u);
  // A statement still stepping would make the drop fail as "locked".
  EXPECT_NO_THROW(a->execute("drop table t"));
}

TEST_F(DbTest, ValuesRoundTrip) {
  a->execute("create table vals (x)");
  const store::Value values[] = {
      store::kNoValue, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), 0.1,
      std::string(""), std::string("岚舟 \x01 text"),       std::string("with\0nul", 8)};
  for (const auto& v : values) {
    a->execute("delete from vals");
    a->execute("insert into vals values (?)", {v});
    EXPECT_EQ(a->query_one("select x from vals")[0], v);
  }
  a->execute("delete from vals");
  a->execute("insert into vals values (?)", {true});
  EXPECT_EQ(a->query_one("select x from vals")[0], store::Value(int64_t{1}));
}

TEST_F(DbTest, WaitsForAnotherConnectionsLock) {
  b->execute("insert into t values ('held', 1)");  // b holds the write lock
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    b->commit();
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_NO_THROW(a->execute("insert into t values ('waited', 1)"));
  release.join();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  a->commit();
  EXPECT_EQ(count_seen_by(*b), 2);
}

// A scan nested in another long operation keeps the small cache until the
// outermost one ends; the lists then get their own cache back.
TEST_F(DbTest, SmallCacheNestsAndGivesTheListsTheirCacheBack) {
  auto cache_kib = [this] { return -store::as_int(a->query_one("PRAGMA cache_size")[0]); };
  const int64_t lists = cache_kib();
  ASSERT_GT(lists, 2048);
  {
    const store::SmallCache outer(*a);
    EXPECT_EQ(2048, cache_kib());
    { const store::SmallCache inner(*a); }
    EXPECT_EQ(2048, cache_kib());
  }
  EXPECT_EQ(lists, cache_kib());
}

// Long operations back to back: the first one's log is checkpointed on the
// background thread while the next one already writes.
TEST(DbBackgroundCheckpoint, NextOperationWritesWhileTheLastOnesCheckpointRunsAndTheLogEndsInTheFile) {
  TempDir tmp;
  const std::string file = tmp / "t.db";
  auto db = std::make_unique<store::Db>(file);
  db->execute("create table t (n integer primary key, pad blob)");
  db->commit();
  // Commits of about 250 pages each, so that the log passes the size at
  // which it is written out (and, unpaused, checkpointed) several times.
  auto write_rows = [&](int64_t first, int64_t count) {
    for (int64_t n = first; n < first + count; ++n) {
      db->execute("insert into t values (?, zeroblob(1000))", {n});
      if (n % 1000 == 999) db->commit();
    }
    db->commit();
  };
  for (int op = 0; op < 3; ++op) {
    const store::CheckpointPause pause(*db);
    const store::StatementRedraw redraw(*db, [] {});
    write_rows(op * 6000, 6000);
  }  // each pause ends with a checkpoint the next operation overlaps
  db->wait_for_checkpoint();
  EXPECT_EQ(store::as_int(db->query_one("select count(*) from t")[0]), 18000);
  // A second connection sees every row, and the log went back into the
  // file: a copy of the file without its log holds every row.
  store::Db other(file);
  EXPECT_EQ(store::as_int(other.query_one("select count(*), count(distinct n) from t")[0]), 18000);
  EXPECT_GT(std::filesystem::file_size(file), 18000u * 1000u);
  const std::string alone = tmp / "alone.db";
  std::filesystem::copy_file(file, alone);
  store::Db copy(alone);
  EXPECT_EQ(store::as_int(copy.query_one("select count(*) from t")[0]), 18000);
}

TEST(DbOpen, UnopenableFileThrows) {
  TempDir tmp;
  EXPECT_THROW(store::Db(tmp / "no/such/folder/x.db"), store::DbError);
}

}  // namespace
