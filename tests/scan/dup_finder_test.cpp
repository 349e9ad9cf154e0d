// The duplicate recount: group counts, resets of former duplicates, the
// minimum size, "error" and missing digests, progress boundaries and the
// uniqueness of its tag.
#include <unistd.h>

#include "scan/dup_finder.h"
#include "scan/hash.h"
#include "scan/scan_dir.h"
#include "scan/scan_run.h"
#include "tests/scan/scan_fixture.h"
#include "tests/support/test_files.h"

namespace {

using test_files::os_path;

using DupFinder = ScanTest;

store::Value text(const std::string& s) { return store::Value(s); }
store::Value count(int64_t n) { return store::Value(n); }

TEST_F(DupFinder, CountsGroupsResetsFormerDuplicatesAndLeavesTheRestAlone) {
  struct Case {
    std::string file;
    int64_t size;
    store::Value hash, dup_before, dup_after;
  };
  store::state.filesize_min = 10;
  const std::vector<Case> cases = {
      {os_path("/p/two1"), 10, text("d2"), store::kNoValue, count(2)},
      {os_path("/p/two2"), 50, text("d2"), count(5), count(2)},
      {os_path("/p/three1"), 20, text("d3"), store::kNoValue, count(3)},
      {os_path("/p/three2"), 20, text("d3"), store::kNoValue, count(3)},
      {os_path("/p/three3"), 20, text("d3"), store::kNoValue, count(3)},
      // Below the minimum: not counted, but a group's digest rewrites it.
      {os_path("/p/three_small"), 1, text("d3"), store::kNoValue, count(3)},
      {os_path("/p/lone_small"), 1, text("d1"), count(4), count(4)},
      {os_path("/p/former"), 30, text("dx"), count(2), count(1)},
      {os_path("/p/never"), 30, text("dy"), store::kNoValue, store::kNoValue},
      {os_path("/p/error1"), 30, text("error"), count(2), count(2)},
      {os_path("/p/error2"), 30, text("error"), count(2), count(2)},
      {os_path("/p/nohash1"), 30, store::kNoValue, count(3), count(3)},
      {os_path("/p/nohash2"), 30, store::kNoValue, store::kNoValue, store::kNoValue},
  };
  for (auto& c : cases) put_row(c.file, c.size, c.hash, c.dup_before);
  scan::count_duplicates(*db, rep, store::state.filesize_min);
  for (auto& c : cases) EXPECT_EQ(c.dup_after, row(c.file)->dup_count) << c.file;
  EXPECT_EQ(std::vector<std::string>({"正在重置重复文件数据", "重复文件数量更新完成。"}), rep.statuses);
  EXPECT_FALSE(db->in_transaction());
}

TEST_F(DupFinder, RaisingTheMinimumKeepsCountsAndLoweringItRewritesThem) {
  put_row(os_path("/p/a"), 5, text("d"));
  put_row(os_path("/p/b"), 5, text("d"));
  put_row(os_path("/p/c"), 50, text("d"));
  scan::count_duplicates(*db, rep, store::state.filesize_min);
  EXPECT_EQ(count(3), row(os_path("/p/a"))->dup_count);
  store::state.filesize_min = 10;  // only c counts: no group of two, c is a former duplicate
  scan::count_duplicates(*db, rep, store::state.filesize_min);
  EXPECT_EQ(count(3), row(os_path("/p/a"))->dup_count);
  EXPECT_EQ(count(1), row(os_path("/p/c"))->dup_count);
  store::state.filesize_min = 100;
  db->execute("update target_file set dup_count = 2");
  db->commit();
  scan::count_duplicates(*db, rep, store::state.filesize_min);
  EXPECT_EQ(count(2), row(os_path("/p/c"))->dup_count);  // below the minimum now: left as it was
  store::state.filesize_min = 0;
  scan::count_duplicates(*db, rep, store::state.filesize_min);
  for (const std::string& f : {os_path("/p/a"), os_path("/p/b"), os_path("/p/c")})
    EXPECT_EQ(count(3), row(f)->dup_count) << f;
}

TEST_F(DupFinder, ProgressTextEveryThousandGroups) {
  struct Case {
    int groups;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {999, {"4/4 正在重置重复文件数据", "4/4 重复文件数量更新完成。"}},
      {1000,
       {"4/4 正在重置重复文件数据", "4/4 正在更新重复文件数量，1,000个文件，共1,000，已完成100% ...",
        "4/4 重复文件数量更新完成。"}},
      {2500,
       {"4/4 正在重置重复文件数据", "4/4 正在更新重复文件数量，1,000个文件，共2,500，已完成40% ...",
        "4/4 正在更新重复文件数量，2,000个文件，共2,500，已完成80% ...", "4/4 重复文件数量更新完成。"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.groups);
    db->execute("delete from target_file");
    for (int g = 0; g < c.groups; ++g)
      for (const std::string& k : {os_path("/a"), os_path("/b")}) {
        const std::string hash = std::to_string(g);
        db->execute("insert into target_file (filename, pathname, hashchecksum, filesize) values (?, '/p/', ?, 1)",
                    {hash + k, hash});
      }
    db->commit();
    rep.statuses.clear();
    scan::count_duplicates(*db, rep, store::state.filesize_min, "4/4 ");
    EXPECT_EQ(c.texts, rep.statuses);
    EXPECT_EQ(2 * c.groups, store::as_int(db->query_one("select count(*) from target_file where dup_count = 2")[0]));
  }
}

// The full scan, as the scan command runs it.
void scan_all(store::Db& db, store::Reporter& rep, const std::string& folder) {
  scan::run_scan(db, rep, folder, store::state.filesize_min);
}

TEST_F(DupFinder, RecountInTheSameSecondAsItsScanStillResetsLoneCopies) {
  tmp.write("data/a", "same");
  tmp.write("data/b", "same");
  tmp.write("data/c", "will change");
  tmp.write("data/d", "will change");
  scan_all(*db, rep, data);
  for (auto f : {"a", "b", "c", "d"}) EXPECT_EQ(count(2), row(data + f)->dup_count) << f;

  unlink((data + "b").c_str());
  tmp.write("data/c", "new content");
  const int waits_before = waits;
  scan_all(*db, rep, data);
  EXPECT_FALSE(row(data + "b"));
  for (auto f : {"a", "c", "d"}) EXPECT_EQ(count(1), row(data + f)->dup_count) << f;
  EXPECT_EQ(waits_before, waits);  // the recount took the next second's text instead of waiting
}

TEST_F(DupFinder, TagTakesTheNextFreeSecondAndWaitsOnlyWhenBothAreTaken) {
  // The scan before it wrote this second's text: the next second's, at once.
  put_row(os_path("/p/x"), 1, text("d"), store::kNoValue, clock_text());
  put_row(os_path("/p/y"), 1, text("d"), store::kNoValue, clock_text());
  scan::count_duplicates(*db, rep, store::state.filesize_min);
  EXPECT_EQ(0, waits);
  EXPECT_EQ(clock_text(1), row(os_path("/p/x"))->scan_tag);
}

TEST_F(DupFinder, TagWaitsPastTimesThatRowsAlreadyCarry) {
  // A clock set back: rows carry this and the next second's texts already.
  put_row(os_path("/p/x"), 1, text("d"), store::kNoValue, clock_text());
  put_row(os_path("/p/y"), 1, text("d"), store::kNoValue, clock_text(1));
  scan::count_duplicates(*db, rep, store::state.filesize_min);
  EXPECT_EQ(1, waits);
  EXPECT_EQ(clock_text(1), row(os_path("/p/x"))->scan_tag);  // after the wait: the second after the taken two
  EXPECT_EQ(clock_text(1), row(os_path("/p/y"))->scan_tag);
}

// The recount against the plain statements it replaces (the group query,
// one update per group, the reset), on a table with sizes absent and of
// other kinds, "error" digests, groups split by the minimum, rows without a
// tag, counts that are texts, and enough groups for several batches: every
// count and tag ends the same.
TEST_F(DupFinder, EndsAsTheGroupQueryAndOneUpdatePerGroupWould) {
  store::state.filesize_min = 10;
  for (int i = 0; i < 12000; ++i) {
    const int d = (i * 7919) % 4000;  // three rows a digest, fewer where the size or digest says so
    const store::Value hash = i % 97 == 0   ? text("error")
                              : i % 89 == 0 ? store::kNoValue
                                            : text("d" + std::to_string(d));
    const store::Value before = i % 5 == 0 ? count(4) : i % 7 == 0 ? count(1) : store::kNoValue;
    add_row(os_path("/p/f") + std::to_string(i), (i * 31) % 23, hash, before);
  }
  db->execute("update target_file set filesize = NULL where filename like ?", {os_path("/p/f1") + "%3"});
  db->execute("update target_file set filesize = 'big' where filename like ?", {os_path("/p/f2") + "%9"});
  db->execute("update target_file set filesize = 12.5 where filename like ?", {os_path("/p/f3") + "%1"});
  // The reset's own terms: a row without a tag, a count that is a text.
  db->execute("update target_file set scan_tag = NULL where filename like ?", {os_path("/p/f4") + "%5"});
  db->execute("update target_file set dup_count = 'many' where filename like ?", {os_path("/p/f5") + "%3"});
  db->commit();
  const std::string model_file = tmp / "model.db";
  db->execute("VACUUM INTO ?", {model_file});
  store::Db model(model_file);
  const std::string tag = clock_text();
  const store::Rows groups = model.query(
      "select hashchecksum, count(hashchecksum) cm from target_file where filesize >= ?  and hashchecksum <> 'error' "
      "group by hashchecksum having cm >1;",
      {store::state.filesize_min});
  ASSERT_GT(groups.size(), 2000u);
  for (const store::Row& g : groups)
    model.execute("update target_file set dup_count =?, scan_tag = ?  where hashchecksum=?", {g[1], tag, g[0]});
  model.execute(
      "update target_file set dup_count = 1 where scan_tag <> ? and dup_count > 1 and filesize >= ? and "
      "hashchecksum <> 'error';",
      {tag, store::state.filesize_min});
  model.commit();

  scan::count_duplicates(*db, rep, store::state.filesize_min);
  const std::string all = "select filename, dup_count, scan_tag from target_file order by filename";
  EXPECT_EQ(model.query(all), db->query(all));
}

}  // namespace
