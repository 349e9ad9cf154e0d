// Duplicate file list: both queries, grouping, glyphs, flags, in-group order.
#include "cleanup/file_list_query.h"
#include "platform/platform.h"

#include "tests/cleanup/page3_fixture.h"
#include "tests/support/test_files.h"

namespace {

using test_files::os_path;

using FileList = Page3DbTest;

struct Shown {
  std::string display, path, flag;
  int64_t id;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> shown(const std::vector<cleanup::FileListRow>& rows) {
  std::vector<Shown> out;
  for (auto& r : rows) out.push_back({r.display, r.path, std::string(1, cleanup::place_letter(r.place)), r.row_id});
  return out;
}

TEST(FileListText, ShortDigestAndSortKey) {
  const std::string d = "abc" + std::string(120, '0') + "12345";
  EXPECT_EQ(cleanup::short_digest(d), "abc..12345");
  // The key counts the path's characters, so on Windows the drive's "C:" adds two.
  const int drive = platform::kPathSeparator == "/" ? 0 : 2;
  EXPECT_EQ(cleanup::file_sort_info(cleanup::FilePlace::main_folder, os_path("/a/b/c/file.txt")),
            "A000040001" + std::to_string(5 + drive));
  EXPECT_EQ(cleanup::file_sort_info(cleanup::FilePlace::elsewhere, os_path("/目录/文件")),
            "B000020000" + std::to_string(6 + drive));  // characters, not bytes
}

TEST(FileListFlag, RelatedFirstThenMainThenElsewhereByExactPrefix) {
  struct Case {
    std::string path, main, related;
    cleanup::FilePlace place;
  };
  using enum cleanup::FilePlace;
  for (const Case& c :
       {Case{os_path("/m/r/f"), os_path("/m/"), os_path("/m/r/"), related_folder},
        Case{os_path("/m/f"), os_path("/m/"), os_path("/m/r/"), main_folder},
        Case{os_path("/o/f"), os_path("/m/"), "", elsewhere}, Case{os_path("/M/f"), os_path("/m/"), "", elsewhere},
        Case{os_path("/mm/f"), os_path("/m/"), "", elsewhere},
        Case{os_path("/o/r/f"), os_path("/m/"), os_path("/o/r/"), related_folder}}) {
    EXPECT_EQ(cleanup::file_place(c.path, c.main, c.related), c.place) << c.path;
  }
}

TEST_F(FileList, MainFolderModeGroupsEveryCopyWithGlyphsAndOrder) {
  const std::string main_dir = root + test_files::native("a/");
  const std::string digest_a = digest_of("aaa"), digest_b = digest_of("bbb"), digest_c = digest_of("ccc"),
                    digest_d = digest_of("ddd");
  // A group of three, main folder first (shallower, then shorter), then elsewhere.
  put(root + test_files::native("zz/f.txt"), 2048, digest_a, int64_t{3});
  put(main_dir + test_files::native("x/f.txt"), 2048, digest_a, int64_t{3});
  put(main_dir + "f.txt", 2048, digest_a, int64_t{3});
  // Two groups of equal size: ascending digest.
  put(main_dir + "p", 100, digest_c, int64_t{2});
  put(root + test_files::native("q/p"), 100, digest_c, int64_t{2});
  put(main_dir + "p2", 100, digest_b, int64_t{2});
  put(root + test_files::native("q/p2"), 100, digest_b, int64_t{2});
  // A digest counted only elsewhere is not listed; a copy that a former
  // recount left alone is listed with its group whatever its own count.
  put(root + "o1", 50, digest_d, int64_t{2});
  put(root + "o2", 50, digest_d, int64_t{2});
  put(root + test_files::native("stale/f.txt"), 2048, digest_a, int64_t{1});

  auto records = cleanup::file_list_query(*db, main_dir, "", 0);
  ASSERT_EQ(records.size(), 8u);
  auto rows = cleanup::file_list_rows(records, main_dir, "");
  ASSERT_EQ(rows.size(), 8u);
  std::vector<Shown> s = shown(rows);
  // Display texts and order; ids are checked apart since they follow the query.
  std::vector<std::pair<std::string, std::string>> texts;
  for (auto& x : s) texts.emplace_back(x.display, x.path.substr(root.size()));
  EXPECT_EQ(texts,
            (std::vector<std::pair<std::string, std::string>>{{"2.0K ┬aaa..00000", test_files::native("a/f.txt")},
                                                              {"├aaa..00000", test_files::native("a/x/f.txt")},
                                                              {"├aaa..00000", test_files::native("zz/f.txt")},
                                                              {"└aaa..00000", test_files::native("stale/f.txt")},
                                                              {"100 B ┬bbb..00000", test_files::native("a/p2")},
                                                              {"└bbb..00000", test_files::native("q/p2")},
                                                              {"100 B ┬ccc..00000", test_files::native("a/p")},
                                                              {"└ccc..00000", test_files::native("q/p")}}));
  std::vector<std::string> flags;
  std::vector<int64_t> ids;
  for (auto& x : s) flags.push_back(x.flag), ids.push_back(x.id);
  EXPECT_EQ(flags, (std::vector<std::string>{"A", "A", "B", "B", "A", "B", "A", "B"}));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Each id is the row's place in the query result.
  for (auto& x : s) EXPECT_EQ(records[x.id - 1].filename, x.path);
}

TEST_F(FileList, OneRowGroupAndNoRows) {
  const std::string main_dir = root + test_files::native("m/");
  EXPECT_TRUE(cleanup::file_list_query(*db, main_dir, "", 0).empty());
  EXPECT_TRUE(cleanup::file_list_rows({}, main_dir, "").empty());
  // A count left over from an earlier recount: one row in the first-row form.
  put(main_dir + "only", 5, digest_of("abc"), int64_t{2});
  auto rows = cleanup::file_list_rows(cleanup::file_list_query(*db, main_dir, "", 0), main_dir, "");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].display, "5 B ┬abc..00000");
}

TEST_F(FileList, MainAndRelatedModeShowsOnlyWhatBothPlacesShare) {
  const std::string main_dir = root + test_files::native("m/"), related_dir = root + test_files::native("m/r/"),
                    other_dir = root + test_files::native("o/");
  const std::string d1 = digest_of("111"), d2 = digest_of("222"), d3 = digest_of("333"), d4 = digest_of("444");
  // d1: in related_dir and elsewhere in main_dir: listed, related_dir's copy flagged C; the copy in other_dir is not
  // shown.
  put(related_dir + "d1", 40, d1, int64_t{3});
  put(main_dir + "d1", 40, d1, int64_t{3});
  put(other_dir + "d1", 40, d1, int64_t{3});
  // d2: counted in related_dir, its other copy only in other_dir: one qualifying row, not listed.
  put(related_dir + "d2", 30, d2, int64_t{2});
  put(other_dir + "d2", 30, d2, int64_t{2});
  // d3: two copies directly in related_dir (related_dir lies in main_dir's subtree): listed.
  put(related_dir + "d3a", 20, d3, int64_t{2});
  put(related_dir + "d3b", 20, d3, int64_t{2});
  // d4: in a sub-folder of related_dir only: related_dir's own files are those directly in it.
  put(related_dir + test_files::native("deep/d4"), 10, d4, int64_t{2});
  put(main_dir + "d4", 10, d4, int64_t{2});
  auto rows = cleanup::file_list_rows(cleanup::file_list_query(*db, main_dir, related_dir, 0), main_dir, related_dir);
  std::vector<std::pair<std::string, std::string>> got;
  for (auto& x : rows) got.emplace_back(x.path.substr(root.size()), std::string(1, cleanup::place_letter(x.place)));
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{test_files::native("m/d1"), "A"},
                                                                   {test_files::native("m/r/d1"), "C"},
                                                                   {test_files::native("m/r/d3a"), "C"},
                                                                   {test_files::native("m/r/d3b"), "C"}}));
}

TEST_F(FileList, RelatedFolderOutsideTheMainFolder) {
  const std::string main_dir = root + test_files::native("m/"), related_dir = root + test_files::native("r/");
  const std::string d1 = digest_of("111"), d2 = digest_of("222");
  put(main_dir + "a", 10, d1, int64_t{3});
  put(related_dir + "a", 10, d1, int64_t{3});
  put(related_dir + test_files::native("sub/a"), 10, d1,
      int64_t{3});                              // below related_dir and outside main_dir: not shown
  put(related_dir + "b1", 10, d2, int64_t{2});  // only inside related_dir: main_dir holds no copy
  put(related_dir + "b2", 10, d2, int64_t{2});
  auto rows = cleanup::file_list_rows(cleanup::file_list_query(*db, main_dir, related_dir, 0), main_dir, related_dir);
  std::vector<std::pair<std::string, std::string>> got;
  for (auto& x : rows) got.emplace_back(x.path.substr(root.size()), x.display);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{test_files::native("m/a"), "10 B ┬111..00000"},
                                                                   {test_files::native("r/a"), "└111..00000"}}));
}

}  // namespace
