// Folder statistics of a subtree and their cache, on a real database file.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "platform/platform.h"
#include "store/db.h"
#include "store/path_stat.h"
#include "store/pathlevel.h"
#include "store/schema.h"
#include "store/store.h"
#include "tests/support/db_fixture.h"
#include "tests/support/file_rows.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

namespace {

using test_files::os_path;

class PathStat : public FreshDbTest {
 protected:
  int64_t min_size = 0;  // the minimum size the statistics count duplicates from

  // A recorded file in folder key `folder`, with its level keys as the scan
  // stores them.
  void add(const std::string& folder, const std::string& name, int64_t size,
           const store::Value& hash = std::string(128, 'a'), const store::Value& dup_count = int64_t{1}) {
    insert_file_row(*db, folder + name, size, hash, dup_count);
    db->commit();
  }

  int64_t cached_rows() { return store::as_int(db->query_one("select count(*) from path_stat")[0]); }
};

// pathinfo as a row, in its order, for whole-tuple comparisons.
store::Row tuple(const store::FolderStatistics& i) {
  return {i.dup_count,  i.dup_size,     i.subdir_count,       i.alldir_count,
          i.file_count, i.filesize_sum, i.hashchecksum_count, i.filesize_curr_sum};
}
store::Row tuple(int64_t a, const store::Value& b, int64_t c, int64_t d, int64_t e, const store::Value& f, int64_t g,
                 const store::Value& h) {
  return {a, b, c, d, e, f, g, h};
}

TEST_F(PathStat, UnrecordedFolderGivesZerosAndAbsentSumsAndIsCached) {
  EXPECT_EQ(tuple(store::folder_statistics(*db, os_path("/nothing/here/"), min_size)),
            tuple(0, store::kNoValue, 0, 0, 0, store::kNoValue, 0, store::kNoValue));
  EXPECT_EQ(cached_rows(), 1);
  EXPECT_FALSE(db->in_transaction());  // the row is committed at once
}

TEST_F(PathStat, SecondCallIsACacheHitWithIdenticalFigures) {
  // Distinct values at every position, so that a swapped column shows.
  add(os_path("/a/"), "f1", 100, std::string(128, 'a'), int64_t{2});
  add(os_path("/a/"), "f2", 100, std::string(128, 'a'), int64_t{2});
  add(os_path("/a/b/"), "f3", 7, "error");
  add(os_path("/a/b/c/"), "f4", 30, store::kNoValue, store::kNoValue);
  add(os_path("/a/d/"), "f5", 1000);
  const store::Row fresh = tuple(store::folder_statistics(*db, os_path("/a/"), min_size));
  EXPECT_EQ(fresh, tuple(2, int64_t{200}, 2, 4, 5, int64_t{1237}, 3, int64_t{200}));

  add(os_path("/a/"), "late", 5000, std::string(128, 'b'), int64_t{3});
  EXPECT_EQ(tuple(store::folder_statistics(*db, os_path("/a/"), min_size)), fresh);
  EXPECT_EQ(cached_rows(), 1);

  // Stored by column name: the table's order of the last two columns is
  // the reverse of pathinfo's.
  store::Row stored =
      db->query_one("select filesize_curr_sum, hashchecksum_count, datavalid from path_stat where pathname = ?",
                    {std::string(os_path("/a/"))});
  EXPECT_EQ(stored, (store::Row{int64_t{200}, int64_t{3}, store::kNoValue}));
}

TEST_F(PathStat, CacheLookupIgnoresTheMinimumInForce) {
  add(os_path("/m/"), "x", 10, std::string(128, 'c'), int64_t{2});
  add(os_path("/m/"), "y", 10, std::string(128, 'c'), int64_t{2});
  EXPECT_EQ(store::folder_statistics(*db, os_path("/m/"), min_size).dup_count, 2);
  min_size = 1000;
  EXPECT_EQ(store::folder_statistics(*db, os_path("/m/"), min_size).dup_count, 2);
  store::clear_folder_statistics(*db);
  EXPECT_EQ(tuple(store::folder_statistics(*db, os_path("/m/"), min_size)),
            tuple(0, store::kNoValue, 0, 1, 2, int64_t{20}, 2, int64_t{20}));
}

TEST_F(PathStat, FolderCounts) {
  add(os_path("/a/b/x/"), "1", 1);
  add(os_path("/a/b/y/z/"), "2", 2);
  store::FolderStatistics a = store::folder_statistics(*db, os_path("/a/"), min_size);
  EXPECT_EQ(a.subdir_count, 1);
  EXPECT_EQ(a.alldir_count, 2);
  EXPECT_EQ(a.filesize_curr_sum, store::kNoValue);
  store::FolderStatistics b = store::folder_statistics(*db, os_path("/a/b/"), min_size);
  EXPECT_EQ(b.subdir_count, 2);
  EXPECT_EQ(b.alldir_count, 2);

  add(os_path("/only/"), "1", 3);
  add(os_path("/only/"), "2", 4);
  store::FolderStatistics only = store::folder_statistics(*db, os_path("/only/"), min_size);
  EXPECT_EQ(only.subdir_count, 0);
  EXPECT_EQ(only.alldir_count, 1);
  EXPECT_EQ(only.filesize_curr_sum, store::Value(int64_t{7}));
  EXPECT_EQ(only.filesize_sum, only.filesize_curr_sum);
}

TEST_F(PathStat, SubtreeIsAnExactPrefixWithPlainWildcards) {
  add(os_path("/a/"), "in", 1);
  add(os_path("/a/deep/er/"), "in", 2);
  add(os_path("/ab/"), "out", 100);
  add(os_path("/a_b/"), "in", 4);
  add(os_path("/aXb/"), "out", 200);
  add(os_path("/A_B/"), "out", 400);
  add(os_path("/a%/"), "in", 8);
  add(os_path("/a%/x/"), "in", 16);
  add(os_path("/aZZ/"), "out", 800);
  const std::pair<std::string, int64_t> cases[] = {
      {os_path("/a/"), 3},  // /ab/ is not below /a/
      {os_path("/a_b/"), 4},
      {os_path("/a%/"), 24},
      {os_path("/"), 1531},  // the drive root: no level filter, everything
  };
  for (const auto& [key, sum] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store::folder_statistics(*db, key, min_size).filesize_sum, store::Value(sum));
  }
}

TEST_F(PathStat, LevelFourFolderCountsOnlyItsOwnSubtree) {
  // /a/b/c/d/ and /a/b/c/e/ share one level-4 key; the subtree test keeps
  // them apart.
  add(os_path("/a/b/c/d/"), "1", 1);
  add(os_path("/a/b/c/d/f/"), "2", 2);
  add(os_path("/a/b/c/e/"), "3", 4);
  store::FolderStatistics d = store::folder_statistics(*db, os_path("/a/b/c/d/"), min_size);
  EXPECT_EQ(d.file_count, 2);
  EXPECT_EQ(d.subdir_count, 1);
  EXPECT_EQ(store::folder_statistics(*db, os_path("/a/b/c/"), min_size).file_count, 3);
}

TEST_F(PathStat, LevelFilterNarrowsTheSubtree) {
  // A row whose stored level key differs from its folder's (as a row of
  // another letter case does on a case-blind system) is left out.
  add(os_path("/p/q/"), "good", 1);
  db->execute("insert into target_file (filename, pathname, pathnamel1, pathnamel2, filesize) values (?, ?, ?, ?, ?)",
              {std::string(os_path("/p/q/odd")), std::string(os_path("/p/q/")), std::string(os_path("/p/")),
               std::string(os_path("/P/Q/")), int64_t{50}});
  db->commit();
  EXPECT_EQ(store::folder_statistics(*db, os_path("/p/q/"), min_size).file_count, 1);
  // Own files are matched on the folder key alone.
  EXPECT_EQ(store::folder_statistics(*db, os_path("/p/q/"), min_size).filesize_curr_sum, store::Value(int64_t{51}));
}

TEST_F(PathStat, DuplicateCriterion) {
  const std::string h(128, 'd');
  add(os_path("/d/"), "zero1", 0, h, int64_t{2});  // size 0 counts while the minimum is 0
  add(os_path("/d/"), "zero2", 0, h, int64_t{2});
  add(os_path("/d/"), "single", 10, h, int64_t{1});      // no longer a duplicate
  add(os_path("/d/"), "never", 10, h, store::kNoValue);  // never counted
  add(os_path("/d/"), "err", 10, "error", int64_t{2});
  add(os_path("/d/"), "nohash", 10, store::kNoValue, int64_t{2});
  add(os_path("/d/"), "big1", 500, h, int64_t{2});
  add(os_path("/d/"), "big2", 500, h, int64_t{2});
  store::FolderStatistics all = store::folder_statistics(*db, os_path("/d/"), min_size);
  EXPECT_EQ(all.dup_count, 4);
  EXPECT_EQ(all.dup_size, store::Value(int64_t{1000}));
  EXPECT_EQ(all.hashchecksum_count, 6);  // neither "error" nor absent

  store::clear_folder_statistics(*db);
  min_size = 500;
  store::FolderStatistics big = store::folder_statistics(*db, os_path("/d/"), min_size);
  EXPECT_EQ(big.dup_count, 2);
  EXPECT_EQ(big.dup_size, store::Value(int64_t{1000}));
  min_size = 501;
  store::clear_folder_statistics(*db);
  store::FolderStatistics none = store::folder_statistics(*db, os_path("/d/"), min_size);
  EXPECT_EQ(none.dup_count, 0);
  EXPECT_EQ(none.dup_size, store::kNoValue);
}

// The figures of a subtree worked out row by row from the stored rows: the
// rows below prefix (a plain text prefix) whose level key equals prefix's, and prefix's own
// files by their folder key alone.
store::Row figures_from_rows(store::Db& db, const std::string& prefix, int64_t min_size) {
  const store::PathLevel pl = store::path_level(prefix);
  const std::optional<std::string>* level[] = {nullptr, &pl.l1, &pl.l2, &pl.l3, &pl.l4};
  int64_t files = 0, hashed = 0, dups = 0;
  std::optional<int64_t> size, dup_size, own_size;
  std::set<std::string> folders, children;
  for (const store::Row& r : db.query("select pathname, pathnamel1, pathnamel2, pathnamel3, pathnamel4, filesize, "
                                      "hashchecksum, dup_count from target_file")) {
    const std::string folder = store::as_text(r[0]);
    const bool has_size = store::is_int(r[5]);
    const int64_t bytes = store::as_int(r[5]);
    if (folder == prefix && has_size) own_size = own_size.value_or(0) + bytes;
    if (folder.compare(0, prefix.size(), prefix) != 0) continue;
    if (pl.level > 0 && store::as_text(r[pl.level]) != **level[pl.level]) continue;
    ++files;
    if (has_size) size = size.value_or(0) + bytes;
    const bool digest = store::is_text(r[6]) && store::as_text(r[6]) != "error";
    hashed += digest;
    if (digest && has_size && bytes >= min_size && store::as_int(r[7]) > 1) {
      ++dups;
      dup_size = dup_size.value_or(0) + bytes;
    }
    folders.insert(folder);
    if (folder != prefix) children.insert(folder.substr(0, folder.find(platform::kPathSeparator[0], prefix.size())));
  }
  auto opt = [](const std::optional<int64_t>& v) { return v ? store::Value(*v) : store::kNoValue; };
  return {dups,   opt(dup_size), int64_t(children.size()), int64_t(folders.size()), files, opt(size),
          hashed, opt(own_size)};
}

TEST_F(PathStat, CachedRowsEqualTheFiguresOfTheRowsBelow) {
  // Names beside the key range's ends ("b." sorts below "b/", "b0" is the
  // range's upper end), wildcard characters, non-ASCII names, folders
  // deeper than the level keys, rows without size, digest or count, and a
  // row whose level key is not its folder's.
  const std::string h(128, 'e'), g(128, 'f');
  struct File {
    std::string path;
    int64_t size;
    store::Value hash, dup_count;
  };
  const File files[] = {
      {os_path("/a/1"), 10, h, int64_t{2}},
      {os_path("/a/2"), 10, h, int64_t{2}},
      {os_path("/a/b/1"), 3, g, int64_t{3}},
      {os_path("/a/b/2"), 30, g, int64_t{3}},
      {os_path("/a/b/nosize"), -1, g, int64_t{3}},
      {os_path("/a/b./1"), 7, g, int64_t{3}},
      {os_path("/a/b0/1"), 70, h, int64_t{2}},
      {os_path("/a/b/%/1"), 5, "error", int64_t{2}},
      {os_path("/a/b/_x/1"), 9, store::kNoValue, store::kNoValue},
      {os_path("/a/b/_x/2"), 11, h, int64_t{1}},
      {os_path("/a/b/c/d/e/f/1"), 100, g, int64_t{3}},
      {os_path("/a/b/c/d/e/f/g/2"), 200, h, int64_t{2}},
      {os_path("/a/b/c/d/x/3"), 0, h, int64_t{2}},
      {os_path("/a/中文/名字"), 40, g, int64_t{3}},
      {os_path("/a/onlynull/1"), -1, store::kNoValue, store::kNoValue},
      {os_path("/z/1"), 1, h, int64_t{2}},
  };
  for (const File& f : files) {
    insert_file_row(*db, f.path, f.size, f.hash, f.dup_count);
    if (f.size < 0) db->execute("update target_file set filesize = NULL where filename = ?", {f.path});
  }
  insert_file_row(*db, os_path("/a/b/c/d/odd"), 1000, h, int64_t{2});
  db->execute("update target_file set pathnamel4 = ? where filename = ?",
              {os_path("/a/b/c/x/"), os_path("/a/b/c/d/odd")});
  db->commit();

  const std::string keys[] = {os_path("/"),
                              os_path("/a/"),
                              os_path("/a/b/"),
                              os_path("/a/b./"),
                              os_path("/a/b0/"),
                              os_path("/a/b/%/"),
                              os_path("/a/b/_x/"),
                              os_path("/a/b/c/"),
                              os_path("/a/b/c/d/"),
                              os_path("/a/b/c/d/e/"),
                              os_path("/a/b/c/d/e/f/"),
                              os_path("/a/中文/"),
                              os_path("/a/onlynull/"),
                              os_path("/a/none/"),
                              os_path("/z/")};
  for (int64_t min : {int64_t{0}, int64_t{10}}) {
    store::clear_folder_statistics(*db);
    for (const std::string& key : keys) {
      SCOPED_TRACE(std::string(key) + " from " + std::to_string(min));
      const store::Row expected = figures_from_rows(*db, key, min);
      EXPECT_EQ(tuple(store::folder_statistics(*db, key, min)), expected);
      EXPECT_EQ(db->query_one("select dup_count, dup_size, subdir_count, alldir_count, file_count, filesize_sum, "
                              "hashchecksum_count, filesize_curr_sum from path_stat where pathname = ?",
                              {std::string(key)}),
                expected);
    }
  }
}

TEST_F(PathStat, DeletingCachedRows) {
  for (const std::string& key : {os_path("/a/"), os_path("/a/b/"), os_path("/a/b/c/"), os_path("/ab/"), os_path("/a_/"),
                                 os_path("/a%/"), os_path("/x/")})
    store::folder_statistics(*db, key, min_size);
  ASSERT_EQ(cached_rows(), 7);

  store::clear_folder_statistics(*db);
  EXPECT_FALSE(db->in_transaction());
  EXPECT_EQ(cached_rows(), 0);
}

}  // namespace
