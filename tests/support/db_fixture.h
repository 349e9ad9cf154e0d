// Fixture for tests on the database: a fresh temporary folder per test and
// in it a fresh database file with the program's schema.
#pragma once

#include <memory>
#include <string>

#include "store/db.h"
#include "store/schema.h"
#include "tests/support/temp_dir.h"

class FreshDbTest : public FileTest {
 protected:
  void SetUp() override {
    db = std::make_unique<store::Db>(db_file());
    store::create_schema(*db);
  }
  std::string db_file() const { return tmp / "t.db"; }

  std::unique_ptr<store::Db> db;
};
