// Indexes set aside for a large write and built again after it, also when
// the temporary folder, where the build's sort goes, has no room.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "store/db.h"
#include "store/index_pause.h"
#include "store/schema.h"
#include "tests/support/temp_dir.h"

namespace {

// 30,000 rows with distinct digests: 4 MB of index keys, more than one run
// of the sort (the runs are the size of the 2 MiB page cache).
void fill(store::Db& db) {
  for (int i = 0; i < 30000; ++i) {
    std::string digest = std::to_string(i * 7919 % 30011);
    digest.resize(128, 'd');
    db.execute("insert into target_file (filename, pathname, hashchecksum, filesize) values (?, '/a/', ?, 1)",
               {"/a/f" + std::to_string(i), digest});
  }
  db.commit();
}

void expect_index_serves(store::Db& db) {
  EXPECT_EQ(1, store::as_int(db.query_one("select count(*) from sqlite_master where name = 'hashchecksum_idx'")[0]));
  EXPECT_EQ(
      db.query("select hashchecksum, count(*) from target_file not indexed group by 1 order by 1"),
      db.query("select hashchecksum, count(*) from target_file indexed by hashchecksum_idx group by 1 order by 1"));
  EXPECT_FALSE(db.in_transaction());
  EXPECT_EQ(2, store::as_int(db.query_one("PRAGMA temp_store")[0]));  // in memory again
}

void set_aside_and_restore(store::Db& db) {
  const store::SmallCache small(db);
  store::IndexPause pause(db, {"hashchecksum_idx"});
  pause.pause_if_worth(30000);
  EXPECT_EQ(0, store::as_int(db.query_one("select count(*) from sqlite_master where name = 'hashchecksum_idx'")[0]));
  pause.restore();
}

TEST(IndexPause, RestoreBuildsTheIndexAgain) {
  TempDir tmp;
  store::Db db(tmp / "t.db");
  store::create_schema(db);
  fill(db);
  set_aside_and_restore(db);
  expect_index_serves(db);
}

// A full temporary folder: the sort in files fails, and the index is sorted
// in memory instead.
TEST(IndexPause, FullTemporaryFolderStillGetsTheIndexBuilt) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  TempDir tmp;
  const std::string temp_folder = tmp.mkdir("sorts");
  if (mount("tmpfs", temp_folder.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount tmpfs";
  struct Unmount {
    std::string folder;
    ~Unmount() {
      unsetenv("SQLITE_TMPDIR");
      umount2(folder.c_str(), MNT_DETACH);
    }
  } unmount{temp_folder};
  // SQLite reads the variable when it starts, which is at the first
  // connection of this test's process.
  setenv("SQLITE_TMPDIR", temp_folder.c_str(), 1);
  store::Db db(tmp / "t.db");
  store::create_schema(db);
  fill(db);
  set_aside_and_restore(db);
  expect_index_serves(db);
}

}  // namespace
