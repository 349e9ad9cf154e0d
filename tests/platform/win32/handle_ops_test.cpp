// Removal, no-replace renames and copies by handle: they act on the file
// reached through the pinned folder, never replace a name, and a copy shows
// under its name only when complete.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/dir_list.h"
#include "platform/file_access.h"
#include "platform/file_copy.h"
#include "platform/file_io.h"
#include "platform/pinned_path.h"
#include "tests/platform/win32/win_fixture.h"

using platform::FileHandle;
using platform::FileStatus;
using platform::Links;
using platform::PinnedEntry;
using win_test::path_exists;
using win_test::read_file;
using win_test::wide;
using win_test::WinFileTest;

namespace {

TEST_F(WinFileTest, PinnedPathsRefuseWhatWouldLeaveTheTree) {
  tmp.mkdir("a");
  tmp.write("a\\file", "x");
  EXPECT_TRUE(platform::open_folder_pinned(tmp / "a"));
  // One trailing separator is fine for a folder; pin_entry below refuses it, since no entry name
  // would be left.
  EXPECT_TRUE(platform::open_folder_pinned(tmp / "a\\"));
  EXPECT_TRUE(platform::open_folder_pinned("C:\\"));
  // Each path is refused with its own errno. "C:a" is relative to the current folder of drive C,
  // and the doubled separator leaves an empty component. "." and ".." are refused even where the
  // path would lead to an existing folder.
  const struct {
    std::string path;
    int err;
  } cases[] = {
      {"relative\\a", EINVAL},   {"C:a", EINVAL},          {tmp / "a\\..\\a", EINVAL},
      {tmp / ".\\a", EINVAL},    {tmp / "a\\\\b", EINVAL}, {tmp / "a\\file", ENOTDIR},
      {tmp / "missing", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    errno = 0;
    EXPECT_FALSE(platform::open_folder_pinned(c.path));
    EXPECT_EQ(errno, c.err);
  }
  PinnedEntry e;
  ASSERT_TRUE(platform::pin_entry(tmp / "a/file", e));  // "/" separates too
  EXPECT_EQ(e.name, "file");
  // Pinning opens only the folder, so the entry itself need not exist. Without its separator, "C:"
  // would mean the drive's current folder and not its root.
  ASSERT_TRUE(platform::pin_entry("C:\\anything", e));  // the root keeps its separator
  EXPECT_FALSE(platform::pin_entry(tmp / "a\\", e));
}

TEST_F(WinFileTest, RemoveByHandleTakesFilesNotFolders) {
  tmp.write("文件", "x");
  tmp.mkdir("folder");
  const std::string read_only = tmp.write("只读", "x");  // goes like any other file, as on POSIX systems
  // Windows normally refuses to delete a file with this attribute, so remove_in has to get past
  // it.
  ASSERT_TRUE(SetFileAttributesW(wide(read_only).c_str(), FILE_ATTRIBUTE_READONLY));
  PinnedEntry e;
  ASSERT_TRUE(platform::pin_entry(tmp / "文件", e));
  FileStatus st;
  ASSERT_TRUE(platform::stat_entry(e, st));
  EXPECT_TRUE(st.is_regular());
  ASSERT_TRUE(platform::unlink_entry(e));
  EXPECT_FALSE(path_exists(tmp / "文件"));
  // The folder handle in e outlives the removal of e's own file and serves for the other names in
  // the same folder.
  ASSERT_TRUE(platform::remove_in(e.dir, "只读"));
  EXPECT_FALSE(path_exists(read_only));
  errno = 0;
  // The same entry a second time: the folder is still pinned but the name is gone, which must be
  // reported as ENOENT.
  EXPECT_FALSE(platform::unlink_entry(e));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(platform::remove_in(e.dir, "folder"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(path_exists(tmp / "folder"));
  // A name must be a single plain component, or it could reach outside the pinned folder. The
  // colon is refused because on NTFS it addresses a named stream of a file.
  for (const char* bad : {"", ".", "..", "a\\b", "a/b", "folder:stream"}) {
    errno = 0;
    EXPECT_FALSE(platform::remove_in(e.dir, bad)) << bad;
    EXPECT_EQ(errno, EINVAL) << bad;
  }
}

TEST_F(WinFileTest, RemovedNameIsGoneWhileAnotherHandleHoldsTheFile) {
  SKIP_UNDER_WINE("Wine has no POSIX delete (FileDispositionInfoEx); the name stays until the last close");
  const std::string f = tmp.write("held", "x");
  // The other handle must share deletion, otherwise the removal would fail with a sharing
  // violation.
  HANDLE other = CreateFileW(wide(f).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  PinnedEntry e;
  ASSERT_TRUE(platform::pin_entry(f, e));
  EXPECT_TRUE(platform::unlink_entry(e));
  // Checked while the other handle is still open: a classic Windows delete would keep the name
  // until the last close, a POSIX delete takes it away at once.
  EXPECT_FALSE(path_exists(f));
  CloseHandle(other);
}

// The folder was renamed and a decoy put in its place after it was pinned:
// removal and rename act in the real folder, the decoy stays.
TEST_F(WinFileTest, PinnedFolderSurvivesASwap) {
  SKIP_UNDER_WINE("Wine resolves handle-relative removal and renames through the path after a swap");
  tmp.mkdir("dir");
  tmp.write("dir\\victim", "real");
  tmp.write("dir\\moving", "real");
  PinnedEntry victim, moving;
  // Both entries are pinned before the swap, so their handles refer to the folder later called
  // "moved" and not to the new "dir".
  ASSERT_TRUE(platform::pin_entry(tmp / "dir\\victim", victim));
  ASSERT_TRUE(platform::pin_entry(tmp / "dir\\moving", moving));
  // This also needs the pinned folder handles to allow a rename of the folder they hold.
  ASSERT_TRUE(MoveFileW(wide(tmp / "dir").c_str(), wide(tmp / "moved").c_str()));
  tmp.mkdir("dir");
  tmp.write("dir\\victim", "decoy");
  tmp.write("dir\\moving", "decoy");
  ASSERT_TRUE(platform::unlink_entry(victim));
  // The real victim went from the renamed folder, while the file now at the original path is
  // untouched.
  EXPECT_FALSE(path_exists(tmp / "moved\\victim"));
  EXPECT_EQ(read_file(tmp / "dir\\victim"), "decoy");
  const FileHandle to = platform::open_folder(tmp.mkdir("to"));
  ASSERT_TRUE(platform::rename_entry_no_replace(moving, to, "arrived"));
  EXPECT_EQ(read_file(tmp / "to\\arrived"), "real");
  EXPECT_EQ(read_file(tmp / "dir\\moving"), "decoy");
}

TEST_F(WinFileTest, PinnedOpenReadsTheRealFileAfterAFolderSwap) {
  tmp.mkdir("dir");
  tmp.write("dir\\f", "real");
  PinnedEntry e;
  ASSERT_TRUE(platform::pin_entry(tmp / "dir\\f", e));
  ASSERT_TRUE(MoveFileW(wide(tmp / "dir").c_str(), wide(tmp / "moved").c_str()));
  tmp.mkdir("dir");
  tmp.write("dir\\f", "decoy");
  // The name is looked up in the pinned folder, so the text read tells which file was opened:
  // "real" in the renamed folder, "decoy" at the old path.
  const FileHandle h = platform::open_entry_for_reading(e);
  ASSERT_TRUE(h);
  char buf[16];
  // read_full stops at the end of the file and returns the 4 bytes it got, although the buffer has
  // room for 16.
  EXPECT_EQ(platform::read_full(h, buf, sizeof buf), 4u);
  EXPECT_EQ(std::string(buf, 4), "real");
  errno = 0;
  EXPECT_FALSE(platform::open_entry_for_reading(PinnedEntry{platform::open_folder(tmp.path()), "dir"}));
  EXPECT_EQ(errno, EINVAL);  // a folder is never opened for reading
}

TEST_F(WinFileTest, RenameByHandleNeverReplaces) {
  tmp.mkdir("from");
  tmp.mkdir("to");
  // Read-only, which keeps a file from being written, not from moving.
  ASSERT_TRUE(SetFileAttributesW(wide(tmp.write("from\\源", "moved")).c_str(), FILE_ATTRIBUTE_READONLY));
  tmp.write("from\\second", "second");
  tmp.write("to\\taken", "keep");
  const FileHandle to = platform::open_folder(tmp / "to");
  ASSERT_TRUE(to);
  PinnedEntry e;
  ASSERT_TRUE(platform::pin_entry(tmp / "from\\源", e));
  // The new name holds a space and a character outside the basic plane, which takes two UTF-16
  // units on Windows, so a conversion that counts characters as units would garble it.
  ASSERT_TRUE(platform::rename_entry_no_replace(e, to, "目标 😀"));
  EXPECT_FALSE(path_exists(tmp / "from\\源"));
  EXPECT_EQ(read_file(tmp / "to\\目标 😀"), "moved");

  PinnedEntry second;
  ASSERT_TRUE(platform::pin_entry(tmp / "from\\second", second));
  for (const char* taken : {"taken", "TAKEN"}) {  // names match without regard to case
    errno = 0;
    EXPECT_FALSE(platform::rename_entry_no_replace(second, to, taken)) << taken;
    EXPECT_EQ(errno, EEXIST) << taken;
  }
  // After both refusals source and target still hold their own text, so a refused rename changed
  // neither.
  EXPECT_EQ(read_file(tmp / "to\\taken"), "keep");
  EXPECT_EQ(read_file(tmp / "from\\second"), "second");
}

TEST_F(WinFileTest, CopyKeepsBytesTimesAndReadOnlyAndNeverReplaces) {
  // The 17 extra bytes make the last block a partial one.
  std::string content(3 * 1024 * 1024 + 17, '\0');  // more than one buffer
  // i * 7 repeats every 256 bytes, so i / 4096 shifts the pattern by one for each 4 KiB page: byte
  // 0 is 0, byte 4096 is 28672 + 1, which leaves 1. A page swapped with its neighbour therefore
  // shows.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 4096);
  const std::string f = tmp.write("源文件", content);
  // Windows file times step by 100 nanoseconds, so 700 can be stored exactly and the copy's time
  // compared without tolerance.
  win_test::set_times(f, win_test::recent_access_time(), {1300000000, 700});
  ASSERT_TRUE(SetFileAttributesW(wide(f).c_str(), FILE_ATTRIBUTE_READONLY));
  PinnedEntry src;
  ASSERT_TRUE(platform::pin_entry(f, src));
  FileStatus st;
  // The status comes from the open file before the copy reads it; the copy's size and times are
  // measured against it.
  const FileHandle in = platform::open_entry_for_reading(src, &st);
  ASSERT_TRUE(in);
  const FileHandle to = platform::open_folder(tmp.mkdir("目标"));
  ASSERT_TRUE(to);
  ASSERT_TRUE(platform::copy_to_new_name(in, st, to, "副本"));
  FileStatus copy;
  ASSERT_TRUE(platform::status_in(to, "副本", Links::no_follow, copy));
  EXPECT_EQ(copy.size, st.size);
  EXPECT_EQ(copy.mtime, st.mtime);
  EXPECT_EQ(copy.atime, st.atime);
  // The read-only attribute appears as permission bits without any write bit.
  EXPECT_EQ(copy.permissions, 0444u);
  EXPECT_FALSE(platform::same_file(copy, st));
  // Compared inside EXPECT_TRUE, so that a failure does not print both 3 MB texts.
  EXPECT_TRUE(read_file(tmp / "目标\\副本") == content);

  tmp.write("目标\\taken", "keep");
  errno = 0;
  EXPECT_FALSE(platform::copy_to_new_name(in, st, to, "taken"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(read_file(tmp / "目标\\taken"), "keep");
  // No temporary name is left behind, by the copy or by the refused one.
  std::vector<std::string> names;
  for (const auto& e : platform::list_dir(tmp / "目标")) names.push_back(e.name);
  // The listing order is not relied on. Sorted by bytes, the ASCII name comes before the Chinese
  // one, whose UTF-8 bytes are all 0x80 or higher.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"taken", "副本"}));
}

}  // namespace
