// File status, listing types and copies through the platform interface: what
// the system reports arrives in the program's own types unchanged.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/dir_list.h"
#include "platform/file_access.h"
#include "platform/file_copy.h"
#include "platform/pinned_path.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using platform::FileStatus;
using platform::FileType;
using platform::Links;

namespace {

// The folder top holds exactly these four entries, and the listing test counts them, so an entry
// added here needs its own row there. The status and copy tests rely on top/file being 5 bytes
// long.
class FileStatusTest : public FileTest {
 protected:
  void SetUp() override {
    tmp.write("top/file", "12345");
    tmp.mkdir("top/dir");
    fs::create_directory_symlink(tmp / "top/dir", tmp / "top/link");
    // The FIFO stands for every kind that is neither file, folder nor link. The tests only ask for
    // its status, because opening a FIFO for reading would block until a writer came.
    ASSERT_EQ(0, mkfifo((tmp / "top/fifo").c_str(), 0600));
  }
};

// The listing's type (where it gives one) and the status with and without
// following the link agree with what the test made.
TEST_F(FileStatusTest, EachKindOfEntryKeepsItsTypeInListingAndStatus) {
  // own is the type of the name itself and followed the type of what it leads to; they differ only
  // in the row of the link.
  struct Case {
    const char* name;
    FileType own, followed;
  };
  const Case cases[] = {
      {"file", FileType::regular, FileType::regular},
      {"dir", FileType::directory, FileType::directory},
      {"link", FileType::symlink, FileType::directory},
      {"fifo", FileType::other, FileType::other},
  };
  platform::FileHandle folder;
  std::map<std::string, FileType> listed;
  // Keying by name makes the order of the listing irrelevant. The size check of 4 also proves that
  // "." and ".." are not listed.
  for (const platform::DirEntry& e : platform::list_dir(tmp / "top", &folder)) listed[e.name] = e.type;
  ASSERT_TRUE(folder);
  ASSERT_EQ(listed.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(listed.count(c.name));
    // A file system may leave the type out of its listing, so unknown is accepted here; the status
    // calls below must then still tell the kind.
    if (listed[c.name] != FileType::unknown) {
      EXPECT_EQ(listed[c.name], c.own);
    }
    FileStatus own, followed, in_folder;
    ASSERT_TRUE(platform::status_of_path(tmp / "top" + "/" + c.name, Links::no_follow, own));
    ASSERT_TRUE(platform::status_of_path(tmp / "top" + "/" + c.name, Links::follow, followed));
    ASSERT_TRUE(platform::status_in(folder, c.name, Links::no_follow, in_folder));
    EXPECT_EQ(own.type, c.own);
    EXPECT_EQ(followed.type, c.followed);
    EXPECT_EQ(in_folder.type, c.own);
    // The route by path and the route by folder handle and name must reach the same entry, for the
    // link too, whose own identity is meant and not that of top/dir.
    EXPECT_EQ(in_folder.id, own.id);
  }
  FileStatus gone;
  // Cleared first, so that ENOENT cannot be left over from an earlier call.
  errno = 0;
  EXPECT_FALSE(platform::status_in(folder, "missing", Links::no_follow, gone));
  EXPECT_EQ(errno, ENOENT);
}

// Size, times to the nanosecond, permission bits and identity are those
// stat() reports.
TEST_F(FileStatusTest, StatusCarriesSizeTimesPermissionsAndIdentity) {
  const std::string f = tmp / "top/file";
  ASSERT_EQ(0, chmod(f.c_str(), 0640));
  // utimensat takes the access time first, then the modification time. The two differ in seconds
  // and nanoseconds, so swapped or truncated fields show.
  const struct timespec times[2] = {{1000000001, 123456789}, {1200000002, 987654321}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, f.c_str(), times, 0));
  struct stat want {};
  ASSERT_EQ(0, stat(f.c_str(), &want));
  FileStatus st;
  ASSERT_TRUE(platform::status_of_path(f, Links::follow, st));
  EXPECT_EQ(st.size, 5);
  EXPECT_EQ(st.atime, (platform::FileTime{1000000001, 123456789}));
  EXPECT_EQ(st.mtime, (platform::FileTime{1200000002, 987654321}));
  EXPECT_EQ(st.permissions, 0640u);
  EXPECT_EQ(st.id, (platform::FileId{static_cast<uint64_t>(want.st_dev), static_cast<uint64_t>(want.st_ino)}));
  // Near 1.2e9 a double steps by about 0.24 microseconds, so the nanoseconds get rounded; the
  // exact comparison expects mtime_seconds to round as this sum does.
  EXPECT_EQ(platform::mtime_seconds(st), 1200000002.0 + 987654321 * 1e-9);
}

// A copy arrives with its bytes, permission bits and both times, and an
// existing name in the target folder is never replaced.
TEST_F(FileStatusTest, CopyKeepsBytesPermissionsAndTimesAndNeverReplaces) {
  const std::string f = tmp / "top/file";
  // Under a common umask such as 022 a new file gets 0644, so 0604 on the copy must come from the
  // source.
  ASSERT_EQ(0, chmod(f.c_str(), 0604));
  const struct timespec times[2] = {{1100000000, 5}, {1300000000, 7}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, f.c_str(), times, 0));
  platform::PinnedEntry src;
  ASSERT_TRUE(platform::pin_entry(f, src));
  FileStatus st;
  // st is taken at the open, before any byte is read. Reading may move the source's own access
  // time, so the copy is compared with st and not with a later status.
  const platform::FileHandle in = platform::open_entry_for_reading(src, &st);
  ASSERT_TRUE(in);
  const platform::FileHandle to = platform::open_folder(tmp.mkdir("target"));
  ASSERT_TRUE(to);
  ASSERT_TRUE(platform::copy_to_new_name(in, st, to, "copy"));
  FileStatus copy;
  ASSERT_TRUE(platform::status_in(to, "copy", Links::no_follow, copy));
  EXPECT_EQ(copy.size, 5);
  EXPECT_EQ(copy.permissions, 0604u);
  EXPECT_EQ(copy.atime, st.atime);
  EXPECT_EQ(copy.mtime, st.mtime);
  // A hard link would pass all the checks above; only a different identity shows that a second
  // file was made.
  EXPECT_FALSE(platform::same_file(copy, st));

  tmp.write("target/taken", "keep");
  errno = 0;
  EXPECT_FALSE(platform::copy_to_new_name(in, st, to, "taken"));
  EXPECT_EQ(errno, EEXIST);
  FileStatus taken;
  ASSERT_TRUE(platform::status_in(to, "taken", Links::no_follow, taken));
  // The sizes tell the contents apart: "keep" has 4 bytes, the source 5.
  EXPECT_EQ(taken.size, 4);
}

}  // namespace
