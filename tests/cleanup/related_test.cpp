// Related folders: candidates, shared count and size, ratio, order, progress.
#include "cleanup/related_compute.h"

#include "tests/cleanup/page3_fixture.h"
#include "tests/support/test_files.h"

namespace {

using test_files::os_path;

using Related = Page3DbTest;

TEST(RelatedRate, WholePercentHalvesToEvenAndZeroForNoOwnSize) {
  struct Case {
    store::Value shared, own;
    std::string text;
  };
  for (const Case& c :
       {Case{int64_t{1}, int64_t{3}, "33%"}, Case{int64_t{1}, int64_t{8}, "12%"}, Case{int64_t{3}, int64_t{8}, "38%"},
        Case{int64_t{1}, int64_t{200}, "0%"}, Case{int64_t{2}, int64_t{3}, "67%"}, Case{int64_t{8}, int64_t{8}, "100%"},
        Case{int64_t{5}, int64_t{0}, "0%"}, Case{int64_t{5}, store::kNoValue, "0%"}}) {
    EXPECT_EQ(cleanup::related_rate(c.shared, c.own), c.text)
        << store::as_int(c.shared) << os_path("/") << store::as_int(c.own);
  }
}

// The ratio is compared as text, greater first, not as a number: 9% comes before 80%, and 33%
// before 100%. "100%" still precedes "10%", because their third characters are '0' and '%' and '0'
// has the higher code. The two 33% entries tie, so the greater key /k7/ goes before /k4/.
TEST(RelatedSort, EqualSizeAndCountOrderedByRatioTextThenKey) {
  std::vector<cleanup::RelatedFolder> e;
  for (auto [rate, key] : std::vector<std::pair<std::string, std::string>>{{"0%", os_path("/k1/")},
                                                                           {"100%", os_path("/k2/")},
                                                                           {"10%", os_path("/k3/")},
                                                                           {"33%", os_path("/k4/")},
                                                                           {"9%", os_path("/k5/")},
                                                                           {"80%", os_path("/k6/")},
                                                                           {"33%", os_path("/k7/")}})
    e.push_back({10, 1, rate, key, store::kNoValue});
  // Both extra entries have the low ratio 1% and still lead: size 11 beats every 10, and at size
  // 10 a count of 2 beats 1.
  e.push_back({10, 2, "1%", os_path("/more/"), store::kNoValue});
  e.push_back({11, 1, "1%", os_path("/bigger/"), store::kNoValue});
  cleanup::sort_related(e);
  std::vector<std::string> keys;
  for (auto& x : e) keys.push_back(x.key);
  EXPECT_EQ(keys, (std::vector<std::string>{os_path("/bigger/"), os_path("/more/"), os_path("/k5/"), os_path("/k6/"),
                                            os_path("/k7/"), os_path("/k4/"), os_path("/k2/"), os_path("/k3/"),
                                            os_path("/k1/")}));
}

TEST_F(Related, SharedCountTakesInDigestsDuplicatedOnlyInTheRelatedFolder) {
  const std::string main_dir = root + test_files::native("M/"), other_dir = root + test_files::native("O/");
  // No recount runs here, so the last argument of each row must itself agree with the copies laid
  // out below.
  put(main_dir + "a", 100, digest_of("d1"), int64_t{2});
  put(other_dir + "a", 100, digest_of("d1"), int64_t{2});
  put(other_dir + "b", 30, digest_of("d2"), int64_t{2});  // found nowhere in main_dir
  put(other_dir + "c", 30, digest_of("d2"), int64_t{2});
  put(other_dir + "own", 70, digest_of("d3"), int64_t{1});  // own size only
  auto list = cleanup::related_folders(*db, rep, main_dir, 0, nullptr);
  ASSERT_TRUE(list);
  // main_dir's only counted digest has its other copy outside main_dir: main_dir is not listed.
  ASSERT_EQ(list->size(), 1u);
  const cleanup::RelatedFolder& o = list->front();
  EXPECT_EQ(o.key, other_dir);
  // Each shared digest counts once, however many copies other_dir holds: d1 and d2 make 2, and 100
  // + 30 = 130 bytes. The own size adds up every row instead, 100 + 30 + 30 + 70 = 230, and 130 /
  // 230 is 56.5, rounded to 57%.
  EXPECT_EQ(o.shared_count, 2);
  EXPECT_EQ(o.shared_size, 130);
  EXPECT_EQ(store::as_int(o.own_size), 230);
  EXPECT_EQ(o.shared_rate, "57%");

  // A second copy below main_dir lists main_dir and the folder below it as well.
  put(main_dir + test_files::native("sub/a"), 100, digest_of("d1"), int64_t{3});
  list = cleanup::related_folders(*db, rep, main_dir, 0, nullptr);
  std::vector<std::string> keys;
  for (auto& x : *list) keys.push_back(x.key);
  EXPECT_EQ(keys, (std::vector<std::string>{other_dir, main_dir + test_files::native("sub/"),
                                            main_dir}));  // equal size, count and ratio: greater key first
}

TEST_F(Related, MinimumSizeAndErrorDigestsKeepFoldersOut) {
  const std::string main_dir = root + test_files::native("M/");
  // The two pairs fail for different reasons: 10 bytes lie under the minimum of 50, while the
  // 100-byte pair passes it and is kept out by its digest "error". TearDown puts the shared
  // minimum back to 0.
  store::state.filesize_min = 50;
  put(main_dir + "small", 10, digest_of("s"), int64_t{2});
  put(root + test_files::native("X/small"), 10, digest_of("s"), int64_t{2});
  put(main_dir + "err", 100, "error", int64_t{2});
  put(root + test_files::native("Y/err"), 100, "error", int64_t{2});
  auto list = cleanup::related_folders(*db, rep, main_dir, store::state.filesize_min, nullptr);
  ASSERT_TRUE(list);
  // A finished run without candidates returns an empty list, not the missing value of a stopped
  // run, and sends no progress text after the start message.
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(rep.statuses, (std::vector<std::string>{"共有 0 个疑似相关目录，正在统计。"}));
}

TEST_F(Related, ProgressEveryHundredCandidatesAndAfterTheLast) {
  struct Case {
    int candidates;
    std::vector<std::string> progress;
  };
  // With 250 candidates the texts come at 100 (40%), 200 (80%) and the last one (100%). With 200
  // the last candidate is also a full hundred and is reported once.
  for (const Case& c :
       {Case{3, {"3 个目录，已完成100%"}}, Case{200, {"100 个目录，已完成50%", "200 个目录，已完成100%"}},
        Case{250, {"100 个目录，已完成40%", "200 个目录，已完成80%", "250 个目录，已完成100%"}}}) {
    SCOPED_TRACE(c.candidates);
    // Rows left from the case before would add candidates of their own and spoil the counts.
    db->execute("delete from target_file");
    const std::string main_dir = root + test_files::native("M/");
    const int64_t n = c.candidates;
    put(main_dir + "f", 10, digest_of("p"), n);
    for (int i = 1; i < c.candidates; ++i)
      put(root + "o" + std::to_string(1000 + i) + os_path("/f"), 10, digest_of("p"), n);
    RecordingReporter r;
    auto list = cleanup::related_folders(*db, r, main_dir, 0, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), static_cast<size_t>(c.candidates - 1));  // every folder but main_dir itself
    const std::string start = "共有 " + std::to_string(c.candidates) + " 个疑似相关目录，正在统计。";
    std::vector<std::string> expected = {start};
    for (auto& p : c.progress) expected.push_back(start + " 已统计 " + p);
    EXPECT_EQ(r.statuses, expected);
  }
}

TEST_F(Related, ComputationStopsWhenANewerRequestTookOver) {
  put(root + test_files::native("M/f"), 10, digest_of("p"), int64_t{2});
  put(root + test_files::native("O/f"), 10, digest_of("p"), int64_t{2});
  int redraws = 0;
  // The callback answers true at its first call. An unstopped run over these two folders would add
  // a progress text for the last candidate, so a single status shows that the work ended before
  // that.
  auto list = cleanup::related_folders(*db, rep, root + test_files::native("M/"), 0, [&] { return ++redraws >= 1; });
  EXPECT_FALSE(list);
  EXPECT_EQ(rep.statuses.size(), 1u);  // stopped at the start message
}

}  // namespace
