// The one-writer guard between processes: a second process finds the lock
// held and is refused with the holder's name; released, it is free again.
#include "store/writer_lock_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include "store/writer_guard.h"
#include "tests/support/temp_dir.h"

namespace {

class WriterLockTest : public FileTest {
 protected:
  void SetUp() override { store::set_writer_lock_file(tmp / "writer.lock"); }
  void TearDown() override { store::set_writer_lock_file(""); }
};

std::string& last_blocker() {
  static std::string b;
  return b;
}

// Runs a lock attempt in a child process; its exit code says the outcome.
// (The lock alone: a forked child shares this process's in-process holder,
// which another program would not.)
int try_in_child(const std::string& op) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipefd[0]);
    store::WriterLockFile g(op);
    const std::string& b = g.other_holder();
    (void)!write(pipefd[1], b.data(), b.size());
    _exit(g.acquired() ? 0 : 1);
  }
  close(pipefd[1]);
  char buf[256];
  const ssize_t n = read(pipefd[0], buf, sizeof buf);
  close(pipefd[0]);
  int status = 0;
  waitpid(child, &status, 0);
  last_blocker() = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
  return WEXITSTATUS(status);
}

TEST_F(WriterLockTest, ASecondProcessIsRefusedWhileAWriterRunsAndFreeAfter) {
  {
    store::WriterGuard scan("扫描");
    ASSERT_TRUE(scan.acquired());
    EXPECT_EQ(1, try_in_child("删除"));
    EXPECT_EQ("扫描", last_blocker());
    // Inside the process the in-process holder answers first.
    store::WriterGuard second("删除");
    EXPECT_FALSE(second.acquired());
    EXPECT_EQ("扫描", second.blocker());
  }
  EXPECT_EQ("", store::WriterGuard::holder());
  EXPECT_EQ(0, try_in_child("删除"));
  // And the other way round: the child's lock refuses this process.
  const pid_t child = fork();
  if (child == 0) {
    store::WriterGuard g("数据库整理压缩");
    sleep(2);
    _exit(0);
  }
  usleep(300 * 1000);
  {
    store::WriterGuard mine("删除");
    EXPECT_FALSE(mine.acquired());
    EXPECT_EQ("其他窗口的数据库整理压缩", mine.blocker());
  }
  int status = 0;
  waitpid(child, &status, 0);
  store::WriterGuard after("删除");
  EXPECT_TRUE(after.acquired());
}

}  // namespace
