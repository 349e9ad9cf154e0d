// The check made before every write that the database file is still the
// one the connection opened: tens of thousands of checks in a long scan
// must not use up what the system lends (under Wine, each open of the
// locked database file kept a descriptor in its server until the locks
// went), and on Windows the path may name the file in another letter case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>

#include "store/db.h"
#include "tests/support/temp_dir.h"

namespace {

void expect_many_checks_and_a_write(const std::string& path) {
  store::Db db(path);
  db.execute("create table t (x)");
  db.commit();
  for (int i = 0; i < 25000; ++i) ASSERT_NO_THROW(db.require_own_file()) << "check " << i;
  db.execute("insert into t values (1)");
  EXPECT_NO_THROW(db.commit());
  std::thread([] {}).join();  // the process can still start a thread
  EXPECT_EQ(1, store::as_int(db.query_one("select count(*) from t")[0]));
}

TEST(OwnFileCheck, HoldsOverManyChecks) {
  TempDir tmp;
  expect_many_checks_and_a_write(tmp / "t.db");
}

#ifdef _WIN32
TEST(OwnFileCheck, HoldsOverManyChecksThroughAPathInAnotherLetterCase) {
  TempDir tmp;
  std::string path = tmp / "Twin.db";
  std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::toupper(c); });
  expect_many_checks_and_a_write(path);
}
#endif

}  // namespace
