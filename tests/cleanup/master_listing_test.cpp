// Main-folder tree listings: child folders, order, progress texts, going up.
#include "cleanup/master_listing.h"

#include "tests/cleanup/page3_fixture.h"
#include "tests/support/test_files.h"

namespace {

using test_files::os_path;

using MasterListing = Page3DbTest;

std::vector<std::pair<std::string, std::string>> pairs(const std::vector<cleanup::MasterFolder>& v) {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& f : v) out.emplace_back(f.key, f.name);
  return out;
}

TEST_F(MasterListing, ChildFoldersAreTheChildrenWhoseSubtreeHoldsCountedDuplicates) {
  const std::string listed_dir = root + test_files::native("F/");
  store::state.filesize_min = 10;
  put(listed_dir + test_files::native("x/y/z/a"), 100, digest_of("a1"), int64_t{2});   // deep below x
  put(listed_dir + test_files::native("x/w/b"), 100, digest_of("a2"), int64_t{2});     // x again: one row for x
  put(listed_dir + "direct", 100, digest_of("a3"), int64_t{2});                        // directly in listed_dir: no row
  put(listed_dir + test_files::native("n/single"), 100, digest_of("a4"), int64_t{1});  // not a duplicate
  put(listed_dir + test_files::native("s/small"), 5, digest_of("a5"), int64_t{2});     // below the minimum
  put(listed_dir + test_files::native("e/err"), 100, "error", int64_t{2});             // unreadable file
  put(listed_dir + test_files::native("k/c"), 100, digest_of("a6"), int64_t{3});       // counted
  put(root + test_files::native("Fx/d"), 100, digest_of("a7"),
      int64_t{2});  // a sibling whose name begins with listed_dir
  put(root + test_files::native("F%/d"), 100, digest_of("a8"), int64_t{2});  // "%" is a plain character
  EXPECT_EQ(pairs(cleanup::master_child_folders(*db, listed_dir, store::state.filesize_min)),
            (std::vector<std::pair<std::string, std::string>>{{listed_dir + test_files::native("k/"), "k"},
                                                              {listed_dir + test_files::native("x/"), "x"}}));
  EXPECT_TRUE(cleanup::master_child_folders(*db, listed_dir + test_files::native("x/y/z/"), 10)
                  .empty());  // its duplicates lie directly in it
}

TEST_F(MasterListing, HomeFoldersAreEveryMarkedFolderWithItsKey) {
  mark(root + test_files::native("b/"));
  mark(root + test_files::native("a/"));
  auto home = cleanup::master_home_folders(*db);
  ASSERT_EQ(home.size(), 2u);
  for (auto& f : home) EXPECT_EQ(f.key, f.name);
}

TEST(MasterSort, WholeRecordDescendingWithNamesByCharacterCode) {
  std::vector<cleanup::MasterRecord> r = {
      {10, 1, 0, 50, "a"}, {10, 1, 0, 50, "B"}, {10, 1, 0, 50, "b"}, {10, 1, 0, 50, "Z"},
      {10, 2, 0, 0, "c"},  {20, 1, 0, 0, "d"},  {10, 1, 1, 0, "e"},  {10, 1, 0, 60, "f"},
  };
  cleanup::master_sort(r);
  std::vector<std::string> names;
  for (auto& x : r) names.push_back(x.name);
  EXPECT_EQ(names, (std::vector<std::string>{"d", "c", "e", "f", "b", "a", "Z", "B"}));
}

TEST_F(MasterListing, ProgressEveryThousandFoldersAndAbsentSizesAsZero) {
  struct Case {
    size_t folders;
    std::vector<std::string> percentages;
  };
  for (const Case& c : {Case{0, {}}, Case{999, {}}, Case{1000, {"1,000个，完成率100%"}},
                        Case{2500, {"1,000个，完成率40%", "2,000个，完成率80%"}}}) {
    SCOPED_TRACE(c.folders);
    std::vector<cleanup::MasterFolder> folders;
    for (size_t i = 0; i < c.folders; ++i) {
      std::string key = root + "d" + std::to_string(i) + os_path("/");
      folders.push_back({key, "d" + std::to_string(i)});
    }
    // Cached figures, so that the loop costs one lookup per folder.
    db->execute("delete from path_stat");
    for (auto& f : folders)
      db->execute(
          "insert into path_stat (pathname, dup_count, subdir_count, alldir_count, file_count, "
          "hashchecksum_count) values (?, 0, 0, 0, 0, 0)",
          {f.key});
    db->commit();
    RecordingReporter r;
    const std::string start_text = cleanup::master_start_text("main", c.folders);
    auto records = cleanup::master_statistics(*db, r, start_text, folders, 0, nullptr);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), c.folders);
    for (auto& rec : *records) EXPECT_EQ(rec.dup_size + rec.filesize_sum, 0);
    std::vector<std::string> expected = {start_text};
    for (auto& p : c.percentages) expected.push_back(start_text + " - 已统计 " + p);
    EXPECT_EQ(r.statuses, expected);
  }
  EXPECT_EQ(cleanup::master_start_text("main", 0), "正在统计 main 下的目录信息，共：0个目录。");
  EXPECT_EQ(cleanup::master_end_text(cleanup::master_start_text(os_path("/a/"), 1234), 1234),
            "正在统计 " + os_path("/a/") + " 下的目录信息，共：1234个目录。 - 已统计 1,234个，已完成。");
}

TEST_F(MasterListing, StatisticsStopWhenANewerRequestTookOver) {
  bool newer = false;
  struct Rep : RecordingReporter {
    bool* flag;
    void status(const std::string& t) override {
      RecordingReporter::status(t);
      *flag = true;  // a newer request ran inside this redraw
    }
  } r;
  r.flag = &newer;
  EXPECT_FALSE(
      cleanup::master_statistics(*db, r, "S", {{root + test_files::native("a/"), "a"}}, 0, [&] { return newer; }));
  EXPECT_FALSE(cached(root + test_files::native("a/")));  // stopped before any statistics
}

TEST_F(MasterListing, UpGoesToTheParentOrHomeFromAMarkedFolder) {
  mark(os_path("/x/"));
  mark(os_path("/x/y/"));
  struct Case {
    std::string current, expected;
  };
  for (const Case& c : {
           Case{os_path("/x/y/z/"), os_path("/x/y/")},  // the parent, not the marked /x/
           Case{os_path("/x/y/"), "main"},              // a marked folder goes home
           Case{os_path("/x/Y/"), os_path("/x/")},      // letter case counts: not a marked folder
           Case{os_path("/q/r/"), os_path("/q/")},      // derived from the text, whether it exists or not
           Case{os_path("/q/"), os_path("/")},          // the root takes no second separator
           Case{os_path("/"), os_path("/")},            // the root is its own parent
       }) {
    EXPECT_EQ(cleanup::master_up_target(*db, c.current), c.expected) << c.current;
  }
}

}  // namespace
