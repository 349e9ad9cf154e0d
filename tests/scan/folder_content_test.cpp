// Page 1's content list built from a real folder tree and database: order,
// types, marks, statistics, links, failures; and the marking of folders.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <memory>

#include "scan/folder_content.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/pathlevel.h"
#include "store/schema.h"
#include "store/store.h"
#include "tests/support/db_fixture.h"
#include "tests/support/file_rows.h"
#ifndef _WIN32
#include "tests/support/permissions.h"
#endif
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

namespace {

using Cells = std::vector<std::string>;

class Page1Content : public FreshDbTest {
 protected:
  void mark(const std::string& key) {
    db->execute("insert into target_path (pathname) values (?)", {key});
    db->commit();
  }

  // A recorded file as the scan stores it.
  void record(const std::string& folder, const std::string& name, int64_t size, const std::string& hash,
              int64_t dup_count) {
    insert_file_row(*db, folder + name, size, hash, dup_count);
    db->commit();
  }

  std::vector<Cells> list(const std::string& folder) {
    std::vector<Cells> out;
    for (auto& r : scan::folder_content(*db, rep, folder, 0)) out.push_back(r.values);
    return out;
  }

// The tree holds links and a FIFO, and tells names apart by case: Linux
// only (Windows links are reparse points, which Wine does not make).
#ifndef _WIN32
  void link(const std::string& target, const std::string& rel) {
    ASSERT_EQ(0, symlink(target.c_str(), (tmp / rel).c_str())) << rel;
  }

  // root/: two folders, a link into other/m, files, a link to a file, a
  // dangling link and a fifo. other/m/: recorded files in m, m/sub, m/sub2
  // and a link pointing back out of it.
  void make_tree() {
    tmp.mkdir("root/adir");
    tmp.mkdir("root/Bdir");
    tmp.write("root/zfile.txt", std::string(10, 'z'));
    tmp.write("root/Afile", std::string(2000, 'a'));
    link(tmp / "other/m", "root/link_to_marked");
    link(tmp / "root/zfile.txt", "root/filelink");
    link(tmp / "nowhere", "root/dangling");
    ASSERT_EQ(0, mkfifo((tmp / "root/fifo").c_str(), 0600));
    tmp.write("other/m/a", std::string(3072, 'a'));
    tmp.mkdir("other/m/sub");
    tmp.mkdir("other/m/sub2");
    link(tmp / "root/Bdir", "other/m/out");
    const std::string digest_a(128, 'a'), digest_b(128, 'b'), digest_c(128, 'c');
    std::string m = tmp / "other/m/";
    record(m, "a", 3072, digest_a, 2);
    record(m + test_files::native("sub/"), "b", 3072, digest_a, 2);
    record(m + test_files::native("sub/"), "c", 100, digest_b, 1);
    record(m + test_files::native("sub2/"), "d", 10, digest_c, 1);
  }
#endif

  RecordingReporter rep;
};

#ifndef _WIN32
TEST_F(Page1Content, FoldersAndLinksFirstThenFilesByLowerCaseNameWithoutMarks) {
  make_tree();
  EXPECT_EQ((std::vector<Cells>{
                {"adir", "目录", "", "", "", "", "", "", ""},
                {"Bdir", "目录", "", "", "", "", "", "", ""},
                {"link_to_marked", "链接", "", "", "", "", "", "", ""},
                {"Afile", "", "", "2.0K", "", "", "", "", ""},
                {"filelink", "", "", "10 B", "", "", "", "", ""},
                {"zfile.txt", "", "", "10 B", "", "", "", "", ""},
            }),
            list(tmp / "root"));
  // The sort key of each row, folders "D" and files "F".
  std::string keys;
  for (auto& r : scan::folder_content(*db, rep, tmp / "root", 0)) keys += r.sort_type;
  EXPECT_EQ("DDDFFF", keys);
}

TEST_F(Page1Content, MarkedFoldersAndTheirContentsShowTheSignAndFolderStatistics) {
  make_tree();
  mark(tmp / "other/m/");
  mark(tmp / "root/adir/");  // marked, never scanned
  EXPECT_EQ((std::vector<Cells>{
                {"adir", "目录", "√", "", "0", "0", "0", "0", ""},
                {"Bdir", "目录", "", "", "", "", "", "", ""},
                // The link's target is marked: its figures are the target's.
                {"link_to_marked", "链接", "√", "6.1K", "4", "3", "2", "2", "6.0K"},
                {"Afile", "", "", "2.0K", "", "", "", "", ""},
                {"filelink", "", "", "10 B", "", "", "", "", ""},
                {"zfile.txt", "", "", "10 B", "", "", "", "", ""},
            }),
            list(tmp / "root"));
  EXPECT_EQ((std::vector<Cells>{
                // Inside the marked folder but pointing out of it.
                {"out", "链接", "", "", "", "", "", "", ""},
                {"sub", "目录", "√", "3.1K", "2", "1", "0", "1", "3.0K"},
                {"sub2", "目录", "√", "10 B", "1", "1", "0", "0", ""},
                // A file below a marked folder: the sign and its size only.
                {"a", "", "√", "3.0K", "", "", "", "", ""},
            }),
            list(tmp / "other/m"));
}

TEST_F(Page1Content, MarkIsAPrefixOfTheRealPathWithCaseTelling) {
  // A marked folder's path reappearing deeper elsewhere does not mark that
  // place, and a folder whose name differs only in case is another folder.
  std::string m = tmp / "other/m/";
  tmp.mkdir("other/m");
  tmp.mkdir("other/M");
  tmp.mkdir("copy" + m);
  mark(m);
  auto rows = list(tmp / ("copy" + tmp.path() + test_files::native("/other")));
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("", rows[0][2]);
  rows = list(tmp / "other");
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("M", rows[0][0]);
  EXPECT_EQ("", rows[0][2]);
  EXPECT_EQ("m", rows[1][0]);
  EXPECT_EQ("√", rows[1][2]);
}

TEST_F(Page1Content, NamesThatDifferInCaseGoByExactNameAndAwkwardNamesStayAsTheyAre) {
  for (auto n : {"ab", "Ab", "a [b] $c {d}", "q\"uote's", "中文", "😀 smile"}) tmp.mkdir(std::string("d/") + n);
  tmp.write("d/x\xff\xfey", "12");
  auto rows = scan::folder_content(*db, rep, tmp / "d", 0);
  std::vector<std::string> names;
  for (auto& r : rows) names.push_back(r.values[0]);
  EXPECT_EQ((std::vector<std::string>{"a [b] $c {d}", "Ab", "ab", "q\"uote's", "中文", "😀 smile", "x\\xff\\xfey"}),
            names);
  // The row keeps the name as listed, bytes and all.
  EXPECT_EQ("x\xff\xfey", rows.back().name);
  EXPECT_EQ("2 B", rows.back().values[3]);
}

#endif

TEST_F(Page1Content, EmptyFolderGivesNoRows) {
  tmp.mkdir("empty");
  EXPECT_TRUE(list(tmp / "empty").empty());
}

// Permission bits that even root must obey and a link: Linux only.
#ifndef _WIN32

TEST_F(Page1Content, FolderThatCannotBeListedFailsAndUnreadableEntriesAreSkipped) {
  tmp.write("f", "x");
  EXPECT_THROW(scan::folder_content(*db, rep, tmp / "missing", 0), std::system_error);
  EXPECT_THROW(scan::folder_content(*db, rep, tmp / "f", 0), std::system_error);
  PermissionsEnforced guard;
  if (!permissions_are_enforced()) GTEST_SKIP() << "permissions are not enforced here";
  std::string locked = tmp.mkdir("locked");
  tmp.write("locked/inside", "x");
  chmod(locked.c_str(), 0);
  EXPECT_THROW(scan::folder_content(*db, rep, locked, 0), std::system_error);
  EXPECT_TRUE(rep.logs.empty());
  // Listable but not searchable: the names come, their sizes do not, so
  // each such entry is left out with one log entry.
  chmod(locked.c_str(), 0444);
  EXPECT_TRUE(scan::folder_content(*db, rep, locked, 0).empty());
  EXPECT_EQ((std::vector<LogEntry>{{"扫描目录", "失败", locked + "/inside（没有权限）"}}), rep.logs);
  chmod(locked.c_str(), 0700);

  // One link whose target lies behind that folder hides nothing else.
  std::string d = tmp.mkdir("d");
  tmp.mkdir("d/sub");
  tmp.write("d/file", "12");
  ASSERT_EQ(0, symlink((locked + test_files::native("/inside")).c_str(), (d + test_files::native("/behind")).c_str()));
  chmod(locked.c_str(), 0444);
  rep.logs.clear();
  std::vector<std::string> names;
  for (auto& r : scan::folder_content(*db, rep, d, 0)) names.push_back(r.values[0]);
  EXPECT_EQ((std::vector<std::string>{"sub", "file"}), names);
  EXPECT_EQ((std::vector<LogEntry>{{"扫描目录", "失败", d + "/behind（没有权限）"}}), rep.logs);
  chmod(locked.c_str(), 0700);
}

#endif

TEST_F(Page1Content, MarkingStoresTheFolderKeyOnceAndCommits) {
  std::string f = tmp.mkdir("m");
  scan::mark_folder(*db, f);
  EXPECT_FALSE(db->in_transaction());
  store::Row first = db->query_one("select pathname, markedtime from target_path");
  EXPECT_EQ(store::Value(f + platform::kPathSeparator), first[0]);
  scan::mark_folder(*db, f);
  EXPECT_EQ(1, store::as_int(db->query_one("select count(*) from target_path")[0]));
  EXPECT_EQ(first, db->query_one("select pathname, markedtime from target_path"));
}

}  // namespace
