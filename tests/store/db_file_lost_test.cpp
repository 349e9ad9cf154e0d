// A database file moved, removed or replaced while its connection is open:
// every later write is refused with the reason, no connection of the
// program's own opens the file found at the path, and a backup put back in
// its place stays a sound database; and the log cut back once it is copied
// into the file.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "store/db.h"
#include "store/writer_database_lock.h"
#include "store/store.h"
#include "store/writer_guard.h"
#include "tests/support/shm_dir.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Windows does not let a file that SQLite holds open be moved, removed or
// replaced (it is opened without FILE_SHARE_DELETE), so only Linux can lose
// the file under an open connection.
#ifndef _WIN32
int64_t rows_in(store::Db& db) { return store::as_int(db.query_one("select count(*) from t")[0]); }

// The refusal every write meets once the file is gone.
void expect_refused(const std::function<void()>& write) {
  try {
    write();
    ADD_FAILURE() << "the write was not refused";
  } catch (const store::DbError& e) {
    EXPECT_EQ(SQLITE_READONLY_DBMOVED, e.code());
    EXPECT_EQ(store::kDatabaseFileLostText, e.what());
  }
}

class DbFileLost : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<store::Db>(file);
    db->execute("create table t (n integer primary key, pad blob)");
    add_rows(100);
  }
  void add_rows(int count) {
    for (int i = 0; i < count; ++i) db->execute("insert into t (pad) values (randomblob(3000))");
    db->commit();
  }
  // A copy made with SQLite's backup, as "sqlite3 ... .backup" makes it.
  void back_up_to(const std::string& copy) {
    sqlite3* to = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(copy.c_str(), &to));
    sqlite3_backup* b = sqlite3_backup_init(to, "main", db->handle(), "main");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(SQLITE_DONE, sqlite3_backup_step(b, -1));
    sqlite3_backup_finish(b);
    sqlite3_close(to);
  }
  // The file's own bytes, without any log beside them, opened as a copy:
  // what "pragma integrity_check" says and how many rows it holds.
  std::pair<std::string, int64_t> copy_of_bytes(const std::string& path) {
    const std::string copy = tmp / "bytes.db";
    fs::remove(copy);
    fs::copy_file(path, copy);
    store::Db c(copy);
    return {store::as_text(c.query_one("PRAGMA integrity_check")[0]), rows_in(c)};
  }

  TempDir tmp;
  const std::string file = tmp / "t.db";
  std::unique_ptr<store::Db> db;
};

// The report: a backup taken, more rows written (still in the log), the
// backup moved over the database while it is open. The background
// checkpoint used to open the backup by path and copy the log into it.
TEST_F(DbFileLost, RestoredBackupIsNeverWrittenAndStaysSound) {
  const std::string backup = tmp / "backup.db";
  back_up_to(backup);
  add_rows(200);  // in the log only: far below the background checkpoint's size
  ASSERT_EQ(0, std::rename(backup.c_str(), file.c_str()));

  db->checkpoint_in_background();
  db->wait_for_checkpoint();
  EXPECT_EQ(std::make_pair(std::string("ok"), int64_t{100}), copy_of_bytes(file));

  expect_refused([&] { add_rows(1); });
  expect_refused([&] { db->execute("create table u (x)"); });
  expect_refused([&] { db->execute_apart("VACUUM main;"); });
  expect_refused([&] { db->checkpoint_truncating(); });
  expect_refused([&] { store::hold_database_write_lock(*db); });
  db->checkpoint_in_background();
  db->wait_for_checkpoint();
  // Reading goes on, from the file the connection has open.
  EXPECT_EQ(300, rows_in(*db));
  EXPECT_FALSE(db->in_transaction());

  // Closed, the connection leaves the backup alone; opened with whatever
  // lies beside it, the backup is whole.
  db.reset();
  EXPECT_EQ(std::make_pair(std::string("ok"), int64_t{100}), copy_of_bytes(file));
  store::Db restored(file);
  EXPECT_EQ("ok", store::as_text(restored.query_one("PRAGMA integrity_check")[0]));
  EXPECT_EQ(100, rows_in(restored));
}

// The other ways the file goes, each found at the next write. What lies at
// the path afterwards is never touched, and a file moved away keeps every
// row committed before the move.
TEST_F(DbFileLost, EveryWayTheFileGoesRefusesTheNextWrite) {
  const std::string moved = tmp / "moved.db";
  struct Case {
    const char* name;
    std::function<void()> go;
    int64_t rows_at_path;  // -1: nothing there
    int64_t rows_moved;    // -1: not moved
  };
  const Case cases[] = {
      {"moved away", [&] { fs::rename(file, moved); }, -1, 10},
      {"removed with its log and index",
       [&] {
         for (const char* end : {"", "-wal", "-shm"}) fs::remove(file + end);
       },
       -1, -1},
      {"replaced by another database",
       [&] {
         fs::remove(file);
         store::Db other(file);
         other.execute("create table t (n integer primary key, pad blob)");
         other.execute("insert into t (pad) values ('other')");
         other.commit();
       },
       1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db.reset();
    for (const char* end : {"", "-wal", "-shm"}) fs::remove(file + end);
    fs::remove(moved);
    db = std::make_unique<store::Db>(file);
    db->execute("create table t (n integer primary key, pad blob)");
    add_rows(10);
    c.go();
    expect_refused([&] { add_rows(1); });
    expect_refused([&] { add_rows(1); });  // and stays refused
    db->checkpoint_in_background();
    db->wait_for_checkpoint();
    db.reset();
    EXPECT_EQ(c.rows_at_path >= 0, fs::exists(file));
    if (c.rows_at_path >= 0) {
      EXPECT_EQ(std::make_pair(std::string("ok"), c.rows_at_path), copy_of_bytes(file));
    }
    if (c.rows_moved >= 0) {
      EXPECT_EQ(std::make_pair(std::string("ok"), c.rows_moved), copy_of_bytes(moved));
    }
  }
}

// The file replaced while a transaction is open: the commit is refused and
// the transaction goes, so that no lock outlives it.
TEST_F(DbFileLost, ReplacedDuringATransactionRefusesTheCommit) {
  const std::string backup = tmp / "backup.db";
  back_up_to(backup);
  db->execute("insert into t (pad) values ('open')");
  ASSERT_EQ(0, std::rename(backup.c_str(), file.c_str()));
  expect_refused([&] { db->commit(); });
  EXPECT_FALSE(db->in_transaction());
  EXPECT_EQ(100, rows_in(*db));
}

// An operation's guard is refused before anything begins.
TEST_F(DbFileLost, WriterGuardRefusesAnOperationOnAMovedFile) {
  fs::rename(file, tmp / "moved.db");
  store::state.conn = std::move(db);
  expect_refused([] { store::WriterGuard guard("扫描"); });
  EXPECT_EQ("", store::WriterGuard::holder());
  store::state.conn.reset();
}

// The file still at its path, reached through a link or not: nothing is
// refused.
TEST_F(DbFileLost, FileAtItsPathIsNeverRefused) {
  fs::create_directory_symlink(tmp.path(), tmp / "link");
  store::Db through_link(tmp / "link/t.db");
  through_link.execute("insert into t (pad) values ('linked')");
  through_link.commit();
  through_link.execute_apart("VACUUM main;");
  through_link.checkpoint_truncating();
  add_rows(1);
  EXPECT_EQ(102, rows_in(*db));
}

#endif

// The log of a large operation is cut back once it is copied into the file;
// a reader that keeps the background checkpoint from cutting it leaves it to
// the next commit, which cuts it to the limit.
TEST(DbLogLimit, LogIsCutBackOnceCopiedIntoTheFile) {
  constexpr uintmax_t kLimit = 4u << 20;
  for (const bool reader_in_the_way : {false, true}) {
    SCOPED_TRACE(reader_in_the_way ? "reader in the way" : "no reader");
    TempDir tmp;
    const std::string file = tmp / "t.db";
    store::Db db(file);
    db.execute("create table t (n integer primary key, pad blob)");
    db.commit();
    store::Db reader(file);
    {
      const store::CheckpointPause pause(db);
      for (int i = 0; i < 6000; ++i) {
        db.execute("insert into t (pad) values (zeroblob(4000))");
        if (i % 500 == 499) db.commit();
      }
      db.commit();
      ASSERT_GT(fs::file_size(file + "-wal"), 20u << 20);
      if (reader_in_the_way) {
        reader.execute("BEGIN");
        reader.query("select count(*) from t");
      }
    }  // the checkpoint in the background
    db.wait_for_checkpoint();
    if (reader_in_the_way) {
      reader.commit();
      db.execute("insert into t (pad) values ('next')");
      db.commit();
    }
    EXPECT_LE(fs::file_size(file + "-wal"), kLimit);
    EXPECT_EQ(6000 + (reader_in_the_way ? 1 : 0), store::as_int(reader.query_one("select count(*) from t")[0]));
  }
}

}  // namespace
