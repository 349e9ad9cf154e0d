// The schema's life cycle on real database files: create, keep, drop,
// compact, measure.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <regex>

#include "store/db.h"
#include "store/schema.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the store's schema functions against a real database file in a temporary directory and
// judges them by what SQLite then reports: its object list, column info, rows and file sizes. Each
// test starts from a new file without the schema, so it calls create_schema itself and then fill
// where rows are needed. Several tests open a second connection on the same file; that one sees
// committed work only, so a check made through it also proves the commit. expected_objects is the
// shared yardstick for a complete schema.
class Schema : public ::testing::Test {
 protected:
  void SetUp() override { db = std::make_unique<store::Db>(file()); }
  std::string file() const { return tmp / "velmoratwinsweep.db"; }

  store::Rows objects(store::Db& on) {
    return on.query("select type, name, tbl_name from sqlite_master order by type, name");
  }
  // The table name is joined into the text because SQL cannot bind a name as a parameter. count(*)
  // yields one row even for an empty table, so [0] is there.
  int64_t rows_of(const std::string& table) { return store::as_int(db->query_one("select count(*) from " + table)[0]); }
  // Needs the schema in place and the tables empty, since the fixed keys would collide on a second
  // call. It leaves one row in each data table and three in sys_config, the counts the tests
  // compare with, and commits so that the rows outlive the connection.
  void fill() {
    db->execute("insert into target_path (pathname) values (?)", {std::string("/a/")});
    db->execute("insert into target_file (filename, pathname, filesize) values (?, ?, ?)",
                {std::string("/a/f"), std::string("/a/"), int64_t{5}});
    db->execute("insert into path_stat (pathname, file_count) values (?, ?)", {std::string("/a/"), int64_t{1}});
    db->execute("insert into sys_config (item, int_value) values ('filesize_min', ?)", {int64_t{4096}});
    db->execute("insert into sys_config (item, str_value) values ('purge_dir', ?)", {std::string("/arch")});
    // The quoted '1' is stored as the integer 1 by the column's integer type; the reset test reads
    // it back as int64_t{1}.
    db->execute("insert into sys_config (item, int_value) values ('DB_Initialed_Counter', '1')");
    db->commit();
  }

  // Declared before db and so destroyed after it: the connection is closed before the directory
  // object goes.
  TempDir tmp;
  std::unique_ptr<store::Db> db;
};

// (type, name, table), ordered as sqlite_master is queried above. The
// automatic indexes of the primary keys are SQLite's own.
const store::Rows& expected_objects() {
  // The comparison goes position by position, so a new entry belongs at its sorted place: indexes
  // before tables, then by name, which puts scan_tag_idx before sqlite_autoindex_path_stat_1.
  static const store::Rows objects = [] {
    store::Rows r;
    auto add = [&](const char* type, const char* name, const char* table) {
      r.push_back({std::string(type), std::string(name), std::string(table)});
    };
    add("index", "config_item_idx", "sys_config");
    add("index", "hashchecksum_idx", "target_file");
    add("index", "path_stat_pathname_idx", "path_stat");
    add("index", "pathname_idx", "target_file");
    add("index", "pathnamel1_idx", "target_file");
    add("index", "pathnamel2_idx", "target_file");
    add("index", "pathnamel3_idx", "target_file");
    add("index", "pathnamel4_idx", "target_file");
    add("index", "scan_tag_idx", "target_file");
    add("index", "sqlite_autoindex_path_stat_1", "path_stat");
    add("index", "sqlite_autoindex_sys_config_1", "sys_config");
    add("index", "sqlite_autoindex_target_file_1", "target_file");
    add("index", "sqlite_autoindex_target_path_1", "target_path");
    add("table", "path_stat", "path_stat");
    add("table", "sys_config", "sys_config");
    add("table", "target_file", "target_file");
    add("table", "target_path", "target_path");
    return r;
  }();
  return objects;
}

// A new file gets every table and index, each table with its columns in
// the order, types, keys and defaults that stored files carry.
TEST_F(Schema, NewFileGetsEveryTableIndexAndColumnAsStoredFilesHaveThem) {
  store::create_schema(*db);
  EXPECT_FALSE(db->in_transaction());
  {
    store::Db other(file());
    EXPECT_EQ(objects(other), expected_objects());
  }
  // (table, "name declared-type notnull pk default" per column)
  const std::pair<const char*, std::vector<std::string>> tables[] = {
      {"target_path",
       {"pathname text 1 1 -", "markedtime timestamp 0 0 CURRENT_TIMESTAMP", "finishedtime timestamp 0 0 -"}},
      {"target_file",
       {"filename text 1 1 -", "pathname text 0 0 -", "pathnamel1 text 0 0 -", "pathnamel2 text 0 0 -",
        "pathnamel3 text 0 0 -", "pathnamel4 text 0 0 -", "inserttime timestamp 0 0 CURRENT_TIMESTAMP",
        "hashchecksum text 0 0 -", "modifytime timestamp 0 0 -", "filesize integer 0 0 -", "dup_count integer 0 0 -",
        "scan_tag text 0 0 -"}},
      {"path_stat",
       {"pathname text 1 1 -", "datavalid integer 0 0 -", "dup_count integer 0 0 -", "dup_size integer 0 0 -",
        "subdir_count integer 0 0 -", "alldir_count integer 0 0 -", "file_count integer 0 0 -",
        "filesize_sum integer 0 0 -", "filesize_curr_sum integer 0 0 -", "hashchecksum_count integer 0 0 -"}},
      {"sys_config", {"item text 1 1 -", "str_value text 0 0 -", "int_value integer 0 0 -"}},
  };
  for (const auto& [table, columns] : tables) {
    SCOPED_TRACE(table);
    // Each column becomes one string, so a mismatch prints readably. "notnull" is quoted in the
    // query because it is also an SQLite keyword.
    std::vector<std::string> got;
    // SQLite reports the declared types of its own names in capitals.
    for (const store::Row& r :
         db->query("select name, lower(type), \"notnull\", pk, dflt_value from pragma_table_info(?) order by cid",
                   {std::string(table)})) {
      // A null default is written as "-": pathname of target_path, with type text, notnull 1, pk 1
      // and no default, gives "pathname text 1 1 -".
      got.push_back(store::as_text(r[0]) + " " + store::as_text(r[1]) + " " + std::to_string(store::as_int(r[2])) +
                    " " + std::to_string(store::as_int(r[3])) + " " +
                    (store::is_null(r[4]) ? "-" : store::as_text(r[4])));
    }
    EXPECT_EQ(got, columns);
  }
}

TEST_F(Schema, ExistingDatabaseLosesNothing) {
  store::create_schema(*db);
  fill();
  // Closes the first connection before the next one opens; assigning alone would construct the new
  // one while the old was still open.
  db.reset();
  db = std::make_unique<store::Db>(file());
  // The first call meets a reopened file, the second a connection that has already run it. Neither
  // may empty a table or add an object.
  store::create_schema(*db);
  store::create_schema(*db);
  EXPECT_EQ(objects(*db), expected_objects());
  for (const char* table : {"target_path", "target_file", "path_stat"}) EXPECT_EQ(rows_of(table), 1) << table;
  EXPECT_EQ(rows_of("sys_config"), 3);
}

TEST_F(Schema, ExistingTableWithOtherColumnsIsLeftAlone) {
  db->execute("create table path_stat (pathname text, old_column integer)");
  store::create_schema(*db);
  EXPECT_EQ(db->query("select name from pragma_table_info('path_stat') order by cid"),
            (store::Rows{{std::string("pathname")}, {std::string("old_column")}}));
}

TEST_F(Schema, TypesFollowTheDeclarations) {
  store::create_schema(*db);
  // A digit string bound into an integer column is stored as an integer;
  // the time columns take the UTC time as SQLite's date-time text.
  db->execute("insert into target_file (filename, filesize, dup_count) values (?, ?, ?)",
              {std::string("/f"), std::string("123"), std::string("2")});
  db->execute("insert into target_path (pathname) values (?)", {std::string("/a/")});
  db->commit();
  // typeof shows how the value is stored: without the integer column type the bound "123" would
  // come back as text.
  EXPECT_EQ(db->query_one("select typeof(filesize), filesize, typeof(dup_count) from target_file"),
            (store::Row{std::string("integer"), int64_t{123}, std::string("integer")}));

  const std::regex stamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  // Neither insert named a time column, so both stamps come from the column defaults. Each table
  // holds one row, so no where clause is needed.
  const std::string marked = store::as_text(db->query_one("select markedtime from target_path")[0]);
  const std::string inserted = store::as_text(db->query_one("select inserttime from target_file")[0]);
  EXPECT_TRUE(std::regex_match(marked, stamp)) << marked;
  EXPECT_TRUE(std::regex_match(inserted, stamp)) << inserted;
  std::time_t t = std::time(nullptr);
  std::tm utc{};
#ifdef _WIN32
  // The two platform functions take the same arguments in opposite order.
  gmtime_s(&utc, &t);
#else
  gmtime_r(&t, &utc);
#endif
  char today[16];
  std::strftime(today, sizeof today, "%Y-%m-%d", &utc);
  // Unless the test runs across midnight UTC.
  if (utc.tm_hour != 0 || utc.tm_min != 0) {
    // The check is skipped in the first minute of the UTC day: a row stamped 23:59:59 and a clock
    // read at 00:00:00 would give different dates.
    EXPECT_EQ(marked.substr(0, 10), today);
  }
}

TEST_F(Schema, ResetEmptiesTheDataTablesAndKeepsTheSettings) {
  store::create_schema(*db);
  fill();
  store::drop_tables(*db);
  EXPECT_FALSE(db->in_transaction());
  store::Db other(file());
  EXPECT_EQ(other.query("select name from sqlite_master where type = 'table'"),
            (store::Rows{{std::string("sys_config")}}));

  store::create_schema(*db);
  EXPECT_EQ(objects(*db), expected_objects());
  for (const char* table : {"target_path", "target_file", "path_stat"}) EXPECT_EQ(rows_of(table), 0) << table;
  // SQLite's default text order compares bytes, so the capital D sorts before the lower-case
  // names.
  EXPECT_EQ(db->query("select item, str_value, int_value from sys_config order by item"),
            (store::Rows{{std::string("DB_Initialed_Counter"), store::kNoValue, int64_t{1}},
                         {std::string("filesize_min"), store::kNoValue, int64_t{4096}},
                         {std::string("purge_dir"), std::string("/arch"), store::kNoValue}}));
}

TEST_F(Schema, ResetFailsAtItsThirdDropWhenTheCacheTableIsMissing) {
  store::create_schema(*db);
  fill();
  db->execute("drop table path_stat");
  try {
    store::drop_tables(*db);
    FAIL() << "drop of a missing table succeeded";
  } catch (const store::DbError& e) {
    EXPECT_EQ(e.code(), SQLITE_ERROR);
    // SQLITE_ERROR is a general code, so the message is what tells a missing table from other
    // failures.
    EXPECT_NE(std::string(e.what()).find("no such table"), std::string::npos) << e.what();
  }
  // The first two drops took effect; nothing was re-created.
  store::Db other(file());
  // Seen from the second connection, the drops made before the exception are committed, not rolled
  // back.
  EXPECT_EQ(other.query("select name from sqlite_master where type = 'table'"),
            (store::Rows{{std::string("sys_config")}}));
  EXPECT_EQ(store::as_int(other.query_one("select count(*) from sys_config")[0]), 3);
}

TEST_F(Schema, VacuumCommitsPendingWorkAndShrinksTheFile) {
  store::create_schema(*db);
  const std::string filler(4000, 'x');
  for (int i = 0; i < 500; ++i)
    db->execute("insert into target_file (filename, scan_tag) values (?, ?)", {std::to_string(i), filler});
  // Puts about 2 MB (500 rows of 4000 bytes) on disk. The delete and insert that follow stay
  // uncommitted.
  db->commit();
  db->execute("delete from target_file");
  db->execute("insert into target_path (pathname) values (?)", {std::string("/pending/")});
  // SQLite refuses VACUUM inside a transaction, so this open one is what obliges the call to
  // commit first.
  ASSERT_TRUE(db->in_transaction());
  const int64_t before = store::database_file_size(file());

  store::vacuum(*db);
  EXPECT_FALSE(db->in_transaction());
  // Deleting rows frees pages inside the file without shortening it; only the rebuild brings the
  // size, log included, below a tenth.
  EXPECT_LT(store::database_file_size(file()), before / 10);
  store::Db other(file());
  EXPECT_EQ(other.query("select pathname from target_path"), (store::Rows{{std::string("/pending/")}}));
  EXPECT_EQ(store::as_int(other.query_one("select count(*) from target_file")[0]), 0);
}

TEST_F(Schema, SizeIsTheFileAndItsLogOnDisk) {
  store::create_schema(*db);
  namespace fs = std::filesystem;
  auto on_disk = [&] {
    // The log file may not exist. With an error code file_size does not throw, and its return
    // value is then replaced by 0.
    std::error_code ec;
    auto wal = fs::file_size(file() + "-wal", ec);
    return static_cast<int64_t>(fs::file_size(file()) + (ec ? 0 : wal));
  };
  EXPECT_EQ(store::database_file_size(file()), on_disk());
  // Committed rows not yet copied back into the file still count.
  const int64_t before = store::database_file_size(file());
  for (int i = 0; i < 200; ++i)
    db->execute("insert into target_path (pathname) values (?)", {std::string(500, 'a') + std::to_string(i)});
  db->commit();
  // 200 keys of at least 501 bytes add over 100,000 bytes, so the bound of 50,000 leaves ample
  // room. The number at each key's end keeps the primary keys distinct.
  EXPECT_GT(store::database_file_size(file()), before + 100 * 500);
  EXPECT_EQ(store::database_file_size(file()), on_disk());
  // A missing file must raise an error, not count as size 0.
  EXPECT_THROW(store::database_file_size(tmp / "missing.db"), std::system_error);
}

}  // namespace
