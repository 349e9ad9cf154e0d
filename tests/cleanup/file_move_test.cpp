// Moves that never replace anything, on one file system and across two,
// and a copy that runs out of space.
#include "tests/support/shm_dir.h"
#include "cleanup/file_move.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
dev_t device(const std::string& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_dev;
}
#endif

using FileMove = FileTest;

TEST_F(FileMove, AnExistingNameIsNeverReplacedOnOneOrAcrossFileSystems) {
  std::vector<std::string> targets = {tmp.mkdir("same")};
  std::vector<bool> link_cases = {false};
#ifndef _WIN32  // a second file system on /dev/shm, and links (Wine makes no reparse points)
  ShmDir shm;
  if (!shm.path.empty() && device(shm.path) != device(tmp.path())) targets.push_back(shm.path);
  link_cases.push_back(true);
#endif
  for (const std::string& folder : targets) {
    for (bool dangling_link : link_cases) {
      SCOPED_TRACE(folder + (dangling_link ? " link" : " file"));
      const std::string src = tmp.write("src/f.txt", "source");
      const std::string dst = test_files::join(folder, "f.txt");
      fs::remove(dst);
      if (dangling_link) fs::create_symlink(folder + test_files::native("/nowhere"), dst);
      else std::ofstream(dst) << "already here";
      std::string error;
      EXPECT_FALSE(cleanup::move_no_replace(src, dst, &error));
      EXPECT_NE(error, "");
      EXPECT_EQ(read_whole_file(src), "source");
      if (dangling_link) EXPECT_EQ(fs::read_symlink(dst), folder + test_files::native("/nowhere"));
      else EXPECT_EQ(read_whole_file(dst), "already here");
      EXPECT_FALSE(fs::exists(test_files::fs_path(test_files::join(folder, "nowhere"))));
      fs::remove(dst);
    }
  }
  if (targets.size() < 2) GTEST_SKIP() << "no second file system: only the one-file-system case ran";
}

TEST_F(FileMove, ArchiveMoveChecksTheFolderAndTheName) {
  const std::string purge = tmp.mkdir("archive");
  const std::string src = tmp.write("x/a.bin", "a");
  EXPECT_FALSE(cleanup::archive_move(src, tmp / "missing"));
  EXPECT_FALSE(cleanup::archive_move(src, src));                   // not a folder
  EXPECT_FALSE(cleanup::archive_move(tmp.mkdir("x/sub"), purge));  // not a file
  EXPECT_TRUE(cleanup::archive_move(src, purge));
  EXPECT_EQ(read_whole_file(test_files::join(purge, "a.bin")), "a");
  EXPECT_FALSE(fs::exists(src));
  const std::string again = tmp.write("y/a.bin", "b");
  EXPECT_FALSE(cleanup::archive_move(again, purge));
  EXPECT_EQ(read_whole_file(test_files::join(purge, "a.bin")), "a");
  EXPECT_EQ(read_whole_file(again), "b");
}

// Mounts, file-size limits and fork: Linux only.
#ifndef _WIN32
// A target file system that fills up during the copy: a small tmpfs where
// the system lets this process mount one, else a file-size limit, which
// fails the copy's writes in the same place.
TEST_F(FileMove, ACopyThatRunsOutOfSpaceLeavesTheSourceAndNoPartialFile) {
  const std::string src = tmp.write("big/data.bin", std::string(512 * 1024, 'x'));
  ShmDir shm;
  if (shm.path.empty()) GTEST_SKIP() << "no tmpfs";
  const std::string small = shm.path + test_files::native("/small");
  fs::create_directory(small);
  const bool mounted = mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") == 0;
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  if (!mounted) {
    struct rlimit lim = saved;
    lim.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  std::string error;
  const bool moved = cleanup::move_no_replace(src, small + test_files::native("/data.bin"), &error);
  if (!mounted) setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  const bool partial_left = fs::exists(small + test_files::native("/data.bin"));
  if (mounted) umount2(small.c_str(), MNT_DETACH);

  EXPECT_FALSE(moved);
  // The reason is the user's: the full disk, or the file-size limit.
  EXPECT_EQ(mounted ? "磁盘空间已满" : "文件过大", error);
  EXPECT_FALSE(partial_left);
  EXPECT_EQ(read_whole_file(src), std::string(512 * 1024, 'x'));
}

// A copy across file systems killed half-way (by the file-size signal, whose
// default action ends the process in the middle of a write): nothing under
// the final name, the source in place, and archiving again works.
TEST_F(FileMove, AKilledCopyLeavesNothingUnderTheFinalName) {
  ShmDir shm;
  if (shm.path.empty() || device(shm.path) == device(tmp.path())) GTEST_SKIP() << "no second file system; not run";
  const std::string content(2 << 20, 'k');
  const std::string src = tmp.write("x/big.bin", content);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    struct rlimit lim {};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = 1 << 20;
    setrlimit(RLIMIT_FSIZE, &lim);
    cleanup::archive_move(src, shm.path);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the copy was not killed";
  EXPECT_FALSE(fs::exists(fs::symlink_status(shm.path + test_files::native("/big.bin"))));
  EXPECT_EQ(read_whole_file(src), content);
  EXPECT_TRUE(cleanup::archive_move(src, shm.path));
  EXPECT_EQ(read_whole_file(shm.path + test_files::native("/big.bin")), content);
}

#endif

}  // namespace
