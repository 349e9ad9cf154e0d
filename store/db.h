// The one SQLite connection of the program, with the implicit transactions of
// a classic database driver: a deferred BEGIN is issued before the first
// INSERT, UPDATE, DELETE or REPLACE while no transaction is open, and lasts
// until commit(). Other statements open none. Nothing is ever rolled back.
// Statements are prepared once per text and reused; every value is bound; a
// query reads all its rows before it returns.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "store/value.h"

struct sqlite3;
struct sqlite3_stmt;

class DbError : public std::runtime_error {
 public:
  DbError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class Db {
 public:
  // Opens (and creates when missing) the database file with a 5 s busy
  // timeout. Throws DbError when the file cannot be opened.
  explicit Db(const std::string& path);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Runs one statement with its bound values and returns every row.
  Rows query(const std::string& sql, const Row& params = {});
  // The first row, or an empty row when there is none.
  Row query_one(const std::string& sql, const Row& params = {});
  // Runs one statement, discarding rows.
  void execute(const std::string& sql, const Row& params = {}) { query(sql, params); }

  // Ends the open transaction, if any.
  void commit();
  bool in_transaction() const;
  int64_t changes() const;

  sqlite3* handle() const { return db_.get(); }
  const std::string& path() const { return path_; }

 private:
  struct DbClose {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalize {
    void operator()(sqlite3_stmt* st) const;
  };
  sqlite3_stmt* prepare(const std::string& sql);
  void check(int rc, const std::string& context) const;

  std::string path_;
  std::unique_ptr<sqlite3, DbClose> db_;
  std::map<std::string, std::unique_ptr<sqlite3_stmt, StmtFinalize>> cache_;
};
