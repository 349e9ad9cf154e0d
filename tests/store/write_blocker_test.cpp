// What keeps a sound database from being written, told apart from a file
// that is no database or is damaged: on real folders, files and small
// mounted file systems.
#include "store/write_blocker.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "store/db.h"
#include "store/schema.h"
#include "tests/support/permissions.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A database with the program's schema, closed: no log or index beside it.
void make_database(const std::string& file) {
  store::Db db(file);
  store::create_schema(db);
  db.execute("insert into target_path (pathname) values ('/x/')");
  db.commit();
}

// Fills the file system holding `folder` until a write fails.
void fill(const std::string& folder) {
  std::ofstream out(folder + "/filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (out.write(block.data(), block.size()) && out.flush()) {
  }
}

// What start-up meets on the database: the blocker of a read-only
// connection or of the schema step's failure; none when the step passes.
struct Outcome {
  store::WriteBlocker blocker = store::WriteBlocker::none;
  bool damaged = false;
  bool passed = false;
};
Outcome start_on(const std::string& file) {
  Outcome out;
  try {
    store::Db db(file);
    if (db.read_only()) {
      out.blocker = store::read_only_cause(db);
      return out;
    }
    try {
      store::create_schema(db);
      out.passed = true;
    } catch (const store::DbError& e) {
      out.blocker = store::database_write_blocker(db, e);
      out.damaged = store::is_damaged_database(e);
    }
  } catch (const store::DbError& e) {
    out.blocker = store::database_write_blocker(file, e.code(), 0);
  }
  return out;
}

class WriteBlockerTest : public FileTest {
 protected:
  void TearDown() override {
    if (mounted) umount2(dir.c_str(), MNT_DETACH);
  }
  // A small tmpfs at `dir`, as root only.
  bool mount_small(const char* size) {
    if (geteuid() != 0) return false;
    mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, size) == 0;
    return mounted;
  }
  const std::string dir = tmp.mkdir("data");
  const std::string file = dir + "/velmoratwinsweep.db";
  bool mounted = false;
};

TEST_F(WriteBlockerTest, PermissionsNameTheCauseAndNeverTheFile) {
  PermissionsEnforced enforce;
  if (!permissions_are_enforced()) GTEST_SKIP() << "permissions are not enforced here";
  struct Case {
    const char* name;
    const char* path;  // what is made unwritable
    bool make_file;
  };
  const Case cases[] = {
      {"read-only folder, sound database", "", true},
      {"read-only database file", "/velmoratwinsweep.db", true},
      {"read-only folder, no database yet", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chmod(dir.c_str(), 0755);
    fs::remove(file);
    if (c.make_file) make_database(file);
    chmod((dir + c.path).c_str(), c.path[0] ? 0444 : 0555);
    const Outcome out = start_on(file);
    EXPECT_EQ(store::WriteBlocker::permission, out.blocker);
    EXPECT_FALSE(out.damaged);
    chmod((dir + c.path).c_str(), c.path[0] ? 0644 : 0755);
  }
}

TEST_F(WriteBlockerTest, ReadOnlyFileSystem) {
  if (!mount_small("size=1m")) GTEST_SKIP() << "mounting a small file system needs root";
  make_database(file);
  ASSERT_EQ(0, mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"));
  EXPECT_EQ(store::WriteBlocker::read_only_file_system, start_on(file).blocker);
}

TEST_F(WriteBlockerTest, FullDisk) {
  if (!mount_small("size=512k")) GTEST_SKIP() << "mounting a small file system needs root";
  make_database(file);
  fill(dir);
  const Outcome out = start_on(file);
  EXPECT_EQ(store::WriteBlocker::disk_full, out.blocker);
  EXPECT_FALSE(out.damaged);
  // Space freed, the same file opens and takes writes.
  fs::remove(dir + "/filler");
  EXPECT_TRUE(start_on(file).passed);
}

// Only what SQLite itself finds wrong with the file counts as damage.
TEST_F(WriteBlockerTest, NotADatabaseOrDamagedContentIsDamageNotABlocker) {
  const std::function<void()> breakers[] = {
      [&] { std::ofstream(file, std::ios::binary) << std::string(4096, 'x'); },
      [&] {
        make_database(file);
        // The schema's page, past the file header, overwritten.
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(100);
        f << std::string(3000, '\x7f');
      },
  };
  for (const auto& make_broken : breakers) {
    fs::remove(file);
    make_broken();
    const Outcome out = start_on(file);
    EXPECT_TRUE(out.damaged);
    EXPECT_EQ(store::WriteBlocker::none, out.blocker);
  }
}

}  // namespace
