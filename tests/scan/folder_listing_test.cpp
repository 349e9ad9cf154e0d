// Page 1's folder listing: sub-folder names, their order, lower-case names
// and the sub-folder pairs with folder keys.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>

#include "scan/folder_content.h"
#include "scan/folder_listing.h"
#ifndef _WIN32
#include "tests/support/permissions.h"
#endif
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

namespace {

// Shared by every test here that lists a folder, so entries from an earlier test in the same
// process are still in it; a test that compares rep.logs has to clear it first.
RecordingReporter rep;

// Takes its argument by value, so the listing's result can be passed straight in. Comparing sorted
// copies keeps these tests free of the order in which the system returns folder entries.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

// The lower-case form decides and the exact name only breaks ties: "aB", "AB", "ab" and "Ab" all
// fold to "ab", so their own bytes give AB, Ab, aB, ab. Folding must go to lower case: "_" (0x5F)
// lies before "b" (0x62) but after "B" (0x42), so folding upwards would put "ab" before "a_b".
TEST(Page1Sort, LowerCaseThenExactNameByCodePoint) {
  struct Case {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"b", "A", "a_b", "ab", "9x", "中文"}, {"9x", "A", "a_b", "ab", "b", "中文"}},
      {{"ab", "Ab"}, {"Ab", "ab"}},
      {{"aB", "AB", "ab", "Ab"}, {"AB", "Ab", "aB", "ab"}},
      // Letters beyond ASCII fold too; emoji sort after Chinese by code point.
      {{"Äb", "äa", "Zz"}, {"Zz", "äa", "Äb"}},
      {{"😀", "中", "Ωmega", "ωa"}, {"ωa", "Ωmega", "中", "😀"}},
      // A prefix comes before the longer name.
      {{"abc", "AB c", "ab"}, {"ab", "AB c", "abc"}},
  };
  for (auto& c : cases) {
    auto v = c.in;
    scan::sort_names(v);
    EXPECT_EQ(c.out, v);
  }
}

TEST(Page1Sort, LowerNameMapsUnicodeLettersAndKeepsStrayBytes) {
  EXPECT_EQ("abc äö σ ω 中文 😀", scan::lower_name("ABC ÄÖ Σ Ω 中文 😀"));
  EXPECT_EQ("ａｂ", scan::lower_name("ＡＢ"));  // full-width letters
  // 0xFF never occurs in valid UTF-8 and must come through unchanged while the letters around it
  // still fold. The literal is split because "\xffb" would be read as one longer hex escape.
  EXPECT_EQ(std::string("a\xff") + "b", scan::lower_name(std::string("A\xff") + "B"));
}

class Page1Listing : public FileTest {};

// Links and FIFOs: Windows links are reparse points, which Wine does not
// make, and Windows has no FIFOs in folders.
#ifndef _WIN32
TEST_F(Page1Listing, SubFoldersIncludeHiddenAndLinkedFoldersButNoFilesOrDanglingLinks) {
  tmp.mkdir("top/plain");
  tmp.mkdir("top/.hidden");
  tmp.mkdir("elsewhere/target");
  tmp.write("top/file.txt", "x");
  tmp.write("elsewhere/f", "y");
  ASSERT_EQ(0, symlink((tmp / "elsewhere/target").c_str(), (tmp / "top/dirlink").c_str()));
  ASSERT_EQ(0, symlink((tmp / "elsewhere/f").c_str(), (tmp / "top/filelink").c_str()));
  ASSERT_EQ(0, symlink((tmp / "nowhere").c_str(), (tmp / "top/dangling").c_str()));
  // The target is relative to the link's own folder, so this link points to itself and can never
  // be resolved to a folder.
  ASSERT_EQ(0, symlink("loop", (tmp / "top/loop").c_str()));
  ASSERT_EQ(0, mkfifo((tmp / "top/fifo").c_str(), 0600));
  EXPECT_EQ((std::vector<std::string>{".hidden", "dirlink", "plain"}), sorted(scan::subfolder_names(rep, tmp / "top")));
}
#endif

TEST_F(Page1Listing, SubFoldersLeaveFilesOut) {
  tmp.mkdir("top/plain");
  tmp.mkdir("top/.hidden");
  tmp.mkdir("top/中文 😀");
  tmp.write("top/file.txt", "x");
  // Expected names stand in byte order: "." comes before "p", and the lead bytes of UTF-8 Chinese
  // text come after all ASCII.
  EXPECT_EQ((std::vector<std::string>{".hidden", "plain", "中文 😀"}), sorted(scan::subfolder_names(rep, tmp / "top")));
}

TEST_F(Page1Listing, FolderThatCannotBeListedFails) {
  EXPECT_THROW(scan::subfolder_names(rep, tmp / "missing"), std::system_error);
  tmp.write("a-file", "x");
  // An existing path that is no folder must throw too, not pass for an empty folder.
  EXPECT_THROW(scan::subfolder_names(rep, tmp / "a-file"), std::system_error);
#ifndef _WIN32  // permission bits that even root must obey
  // Has to be in place before permissions_are_enforced() is asked and stay alive while the chmod
  // below matters.
  PermissionsEnforced guard;
  if (permissions_are_enforced()) {
    std::string locked = tmp.mkdir("locked");
    tmp.mkdir("locked/sub");
    chmod(locked.c_str(), 0);
    EXPECT_THROW(scan::subfolder_names(rep, locked), std::system_error);
    // Gives the owner access again, since a non-root user could not empty a folder of mode 0 when
    // the tree is removed.
    chmod(locked.c_str(), 0700);
  }
#endif
}

// A link and permission bits: Linux only.
#ifndef _WIN32
TEST_F(Page1Listing, LinkThatCannotBeFollowedIsLeftOutWithALogEntry) {
  PermissionsEnforced guard;
  if (!permissions_are_enforced()) GTEST_SKIP() << "permissions are not enforced here";
  std::string hidden = tmp.mkdir("hidden");
  tmp.mkdir("hidden/target");
  tmp.mkdir("top/plain");
  ASSERT_EQ(0, symlink((hidden + test_files::native("/target")).c_str(), (tmp / "top/behind").c_str()));
  // Without the search bit nothing below the folder can be reached, so following top/behind fails
  // with a permission error while top itself still lists normally.
  chmod(hidden.c_str(), 0600);
  rep.logs.clear();
  EXPECT_EQ((std::vector<std::string>{"plain"}), scan::subfolder_names(rep, tmp / "top"));
  // The entry names the link inside the listed folder, not the target it leads to.
  EXPECT_EQ((std::vector<LogEntry>{{"扫描目录", "失败", tmp / "top/behind" + "（没有权限）"}}), rep.logs);
  chmod(hidden.c_str(), 0700);
}
#endif
