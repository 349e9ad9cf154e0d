// Listing, status and identity on Windows: names arrive as UTF-8 whatever
// the code page, types come from the listing, and one file has one
// identity through every name and drive.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>

#include "platform/dir_list.h"
#include "platform/file_access.h"
#include "platform/file_id.h"
#include "platform/pinned_path.h"
#include "platform/win32/dir_record.h"
#include "tests/platform/win32/win_fixture.h"

using platform::FileStatus;
using platform::FileType;
using platform::Links;
using win_test::WinFileTest;

namespace {

const char* const kNames[] = {
    "plain.txt",
    "岚舟重复文件清理.txt",        // CJK, outside every single-byte code page
    "\xf0\x9f\x98\x80 smile.dat",  // U+1F600: a surrogate pair in UTF-16
    "Ünïcödé.bin",
};

TEST_F(WinFileTest, ListingGivesUtf8NamesAndTypes) {
  for (const char* n : kNames) tmp.write(n, n);
  tmp.mkdir("子文件夹");
  platform::FileHandle folder;
  std::map<std::string, FileType> listed;
  for (const platform::DirEntry& e : platform::list_dir(tmp.path(), &folder)) listed[e.name] = e.type;
  ASSERT_TRUE(folder);
  EXPECT_EQ(listed.size(), std::size(kNames) + 1);  // "." and ".." left out
  EXPECT_EQ(listed["子文件夹"], FileType::directory);
  for (const char* n : kNames) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(listed.count(n));
    EXPECT_EQ(listed[n], FileType::regular);
    // Each listed name finds its file again, by path and in the kept folder.
    FileStatus by_path, in_folder, followed;
    ASSERT_TRUE(platform::status_of_path(tmp / n, Links::no_follow, by_path));
    ASSERT_TRUE(platform::status_in(folder, n, Links::no_follow, in_folder));
    ASSERT_TRUE(platform::status_in(folder, n, Links::follow, followed));
    EXPECT_EQ(by_path.size, static_cast<int64_t>(std::string(n).size()));
    EXPECT_EQ(by_path.id, in_folder.id);
    EXPECT_EQ(followed.id, in_folder.id);
  }
}

TEST_F(WinFileTest, ListingFailuresAndEntering) {
  tmp.write("file", "x");
  const struct {
    std::string path;
    int err;
  } cases[] = {{tmp / "missing", ENOENT}, {tmp / "file", ENOTDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      platform::list_dir(c.path);
      ADD_FAILURE() << "listed";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), c.err);
    }
  }
  // A folder is entered once, however it is named (here: in another case).
  platform::FileIdSet entered;
  EXPECT_TRUE(platform::list_dir_once(tmp.path(), entered).has_value());
  std::string upper = tmp.path();
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  EXPECT_FALSE(platform::list_dir_once(upper, entered).has_value());
}

// Wine cannot make links or junctions, so the records a listing of them
// would give are made here: a symbolic link is a link, a junction (or a
// mounted volume) is a link to every open that must not follow one and a
// folder to the walk, other reparse points are the files they hold.
TEST(WinListingRecord, ReparseTagsTellLinksJunctionsAndFilesApart) {
  constexpr DWORD kDedup = 0x80000013L;  // IO_REPARSE_TAG_DEDUP
  struct Case {
    DWORD attributes, tag;
    FileType type;
    bool junction;
  } cases[] = {
      {FILE_ATTRIBUTE_ARCHIVE, 0, FileType::regular, false},
      {FILE_ATTRIBUTE_DIRECTORY, 0, FileType::directory, false},
      {FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, FileType::symlink, false},
      {FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_SYMLINK, FileType::symlink, false},
      {FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_MOUNT_POINT, FileType::symlink, true},
      {FILE_ATTRIBUTE_REPARSE_POINT, kDedup, FileType::regular, false},
      // Without the reparse attribute EaSize is the size of extended
      // attributes, whatever its value.
      {FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_MOUNT_POINT, FileType::directory, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.attributes << " " << c.tag);
    alignas(FILE_ID_BOTH_DIR_INFO) unsigned char buf[sizeof(FILE_ID_BOTH_DIR_INFO) + 16]{};
    auto* record = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(buf);
    record->FileAttributes = c.attributes;
    record->EaSize = c.tag;
    record->FileNameLength = 3 * sizeof(wchar_t);
    record->FileName[0] = L'\x76ee';  // 目
    record->FileName[1] = L'\x5f55';  // 录
    record->FileName[2] = L'x';
    const platform::DirEntry e = platform::win32::entry_of(*record);
    EXPECT_EQ("目录x", e.name);
    EXPECT_EQ(c.type, e.type);
    EXPECT_EQ(c.junction, e.junction);
  }
}

TEST_F(WinFileTest, HardLinksShareOneIdentityOtherFilesDoNot) {
  const std::string a = tmp.write("原件", "same");
  const std::string b = tmp / "第二个名字";
  ASSERT_TRUE(CreateHardLinkW(win_test::wide(b).c_str(), win_test::wide(a).c_str(), nullptr));
  const std::string other = tmp.write("other", "same");
  const auto id_a = platform::file_id_of(a), id_b = platform::file_id_of(b), id_o = platform::file_id_of(other);
  ASSERT_TRUE(id_a && id_b && id_o);
  EXPECT_EQ(*id_a, *id_b);
  EXPECT_NE(*id_a, *id_o);
  EXPECT_FALSE(platform::file_id_of(tmp / "missing"));
  FileStatus sa, sb;
  ASSERT_TRUE(platform::status_of_path(a, Links::follow, sa));
  ASSERT_TRUE(platform::status_of_path(b, Links::no_follow, sb));
  EXPECT_TRUE(platform::same_file(sa, sb));
  EXPECT_EQ(sa.id, *id_a);
}

TEST_F(WinFileTest, ReadOnlyAttributeIsTheMissingWritePermission) {
  const std::string f = tmp.write("ro", "x");
  FileStatus st;
  ASSERT_TRUE(platform::status_of_path(f, Links::follow, st));
  EXPECT_EQ(st.permissions, 0666u);
  ASSERT_TRUE(SetFileAttributesW(win_test::wide(f).c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(platform::status_of_path(f, Links::follow, st));
  EXPECT_EQ(st.permissions, 0444u);
  ASSERT_TRUE(platform::status_of_path(tmp.path(), Links::follow, st));
  EXPECT_TRUE(st.is_directory());
  EXPECT_EQ(st.permissions, 0777u);
}

// A device reached by a name is no regular file, so nothing reads it as one.
TEST(WinDevices, DeviceIsAnOtherFile) {
  FileStatus st;
  ASSERT_TRUE(platform::status_of_path("NUL", Links::no_follow, st));
  EXPECT_EQ(st.type, FileType::other);
  const platform::FileHandle h = platform::open_for_reading_no_follow("NUL");
  ASSERT_TRUE(h);
  ASSERT_TRUE(platform::status_of(h, st));
  EXPECT_EQ(st.type, FileType::other);
}

// A folder link is listed as a link, reported as one without following it,
// and never entered by a pinned open.
TEST_F(WinFileTest, FolderLinkIsALinkAndNeverEntered) {
  SKIP_UNDER_WINE("Wine's symbolic links are Unix links, not reparse points; CreateSymbolicLinkW makes none");
  tmp.mkdir("real");
  tmp.write("real\\inside", "x");
  const std::string link = tmp / "link";
  if (!CreateSymbolicLinkW(win_test::wide(link).c_str(), win_test::wide(tmp / "real").c_str(),
                           SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
    GTEST_SKIP() << "no right to create symbolic links here (developer mode off)";
  std::map<std::string, FileType> listed;
  platform::FileHandle folder;
  for (const auto& e : platform::list_dir(tmp.path(), &folder)) listed[e.name] = e.type;
  EXPECT_EQ(listed["link"], FileType::symlink);
  FileStatus own, followed, in_folder;
  ASSERT_TRUE(platform::status_of_path(link, Links::no_follow, own));
  ASSERT_TRUE(platform::status_of_path(link, Links::follow, followed));
  ASSERT_TRUE(platform::status_in(folder, "link", Links::no_follow, in_folder));
  EXPECT_EQ(own.type, FileType::symlink);
  EXPECT_EQ(in_folder.type, FileType::symlink);
  EXPECT_EQ(followed.type, FileType::directory);
  errno = 0;
  EXPECT_FALSE(platform::open_folder_pinned(link));
  EXPECT_EQ(errno, ELOOP);
  platform::PinnedEntry e;
  EXPECT_FALSE(platform::pin_entry(link + "\\inside", e));
  EXPECT_EQ(errno, ELOOP);
  // Removing the link leaves the folder and its file.
  ASSERT_TRUE(platform::remove_in(folder, "link"));
  EXPECT_TRUE(win_test::path_exists(tmp / "real\\inside"));
}

}  // namespace
