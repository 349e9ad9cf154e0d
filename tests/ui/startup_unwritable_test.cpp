// Start-up on a sound database that cannot be written: the "系统错误" box
// names the cause (permissions, a read-only file system, a full disk) and
// start-up ends with 1; only a damaged file gets the advice to delete it.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "store/db.h"
#include "store/schema.h"
#include "store/store.h"
#include "tests/support/permissions.h"
#include "tests/ui/app_fixture.h"

namespace fs = std::filesystem;

namespace {

class UnwritableAtStart : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    fs::create_directories(dir);
  }
  void TearDown() override {
    StartupTest::TearDown();
    if (mounted) umount2(dir.c_str(), MNT_DETACH);
  }
  // A data folder from an earlier run: a sound database (closed, so no log
  // beside it) and the picture.
  void earlier_run() {
    {
      store::Db db(file);
      store::create_schema(db);
      db.execute("insert into target_path (pathname) values ('/x/')");
      db.commit();
    }
    std::ofstream(dir + "/velmoradonate.gif", std::ios::binary) << std::string(24263, 'g');
  }
  bool mount_small(const char* size) {
    if (geteuid() != 0) return false;
    mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, size) == 0;
    return mounted;
  }
  void expect_box(const std::string& message) {
    EXPECT_EQ(1, start());
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("系统错误", warnings[0].first);
    EXPECT_EQ(message, warnings[0].second);
  }

  const std::string dir = data_folder(home.path());
  const std::string file = database_file(home.path());
  bool mounted = false;
};

TEST_F(UnwritableAtStart, ReadOnlyDataFolderNamesThePermission) {
  earlier_run();
  PermissionsEnforced enforce;
  if (!permissions_are_enforced()) GTEST_SKIP() << "permissions are not enforced here";
  chmod(dir.c_str(), 0555);
  expect_box("数据库无法写入：没有写入权限。\n请检查 " + dir + " 目录及其中数据文件的写入权限。");
  store::state.conn.reset();
  chmod(dir.c_str(), 0755);
}

TEST_F(UnwritableAtStart, ReadOnlyFileSystemNamesIt) {
  if (!mount_small("size=1m")) GTEST_SKIP() << "mounting a small file system needs root";
  earlier_run();
  ASSERT_EQ(0, mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"));
  expect_box("数据库无法写入：数据目录位于只读文件系统。\n请将 " + dir + " 所在的文件系统改为可写后再启动。");
}

// The picture is written over its old self, in the room it had; the log's
// index beside the database finds none.
TEST_F(UnwritableAtStart, FullDiskNamesIt) {
  if (!mount_small("size=512k")) GTEST_SKIP() << "mounting a small file system needs root";
  earlier_run();
  {
    std::ofstream out(dir + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), block.size()) && out.flush()) {
    }
  }
  expect_box("数据库无法写入：磁盘已满。\n请在 " + dir + " 所在的磁盘上释放空间后再启动。");
}

TEST_F(UnwritableAtStart, DamagedDatabaseStillGetsTheAdviceToDeleteIt) {
  earlier_run();
  {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(100);
    f << std::string(3000, '\x7f');
  }
  expect_box("数据库初始失败！\n请删除 " + dir + " 目录下的数据文件。");
}

}  // namespace
