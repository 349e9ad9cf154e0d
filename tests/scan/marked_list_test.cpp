// Page 2's list as data: the rate text, the order, the row texts of a folder
// never scanned, and removing a mark with nested marks.
#include "scan/dup_finder.h"
#include "scan/marked_list.h"
#include "store/path_stat.h"
#include "tests/scan/scan_fixture.h"
#include "tests/support/test_files.h"

namespace {

using test_files::os_path;

// The quotient is taken in floating point, multiplied by 100 and then cut off, not rounded: 29/100
// gives 0.29, times 100 is 28.999..., hence "28%", and 57/100 likewise gives "56%". Integer
// arithmetic, 29 * 100 / 100, would give 29 and fail here. Zero files must give "0%" with no
// division by zero showing through.
TEST(MarkedList, RateTextTruncatesAfterMultiplying) {
  struct Case {
    int64_t dup, files;
    const char* rate;
  };
  for (auto c : {Case{29, 100, "28%"}, Case{57, 100, "56%"}, Case{1, 3, "33%"}, Case{2, 3, "66%"}, Case{7, 7, "100%"},
                 Case{0, 5, "0%"}, Case{0, 0, "0%"}})
    EXPECT_EQ(c.rate, scan::path_dup_rate(c.dup, c.files)) << c.dup << os_path("/") << c.files;
}

class Marked : public ScanTest {
 protected:
  // Keys are passed with their closing separator. The commit leaves no transaction open, so a
  // later in_transaction() check speaks for the call under test.
  void mark(const std::string& key) {
    db->execute("insert into target_path (pathname) values (?)", {key});
    db->commit();
  }
  std::vector<std::string> order() {
    std::vector<std::string> keys;
    for (auto& e : scan::marked_folders(*db, 0)) keys.push_back(e.pathname);
    return keys;
  }
};

TEST_F(Marked, NeverScannedFolderShowsZeros) {
  mark(os_path("/a/"));
  auto list = scan::marked_folders(*db, 0);
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ(std::vector<std::string>({"0 B", "0", "0", "0 B", "0", "0%", "0", os_path("/a/")}),
            scan::marked_row_values(list[0]));
}

TEST_F(Marked, OrderIsByDuplicateSizeThenCountThenTheRestThenKeyAllDescending) {
  mark(os_path("/a/"));
  mark(os_path("/b/"));
  // Neither folder has files, so all figures tie and the key alone decides, in descending order.
  EXPECT_EQ(std::vector<std::string>({os_path("/b/"), os_path("/a/")}), order());

  // /c/ and /d/ have equal duplicate size (20); /d/ has more duplicate files.
  // /e/ holds the most bytes but no duplicates.
  mark(os_path("/c/"));
  mark(os_path("/d/"));
  mark(os_path("/e/"));
  put_row(os_path("/c/1"), 10, store::Value(std::string("x")));
  put_row(os_path("/c/2"), 10, store::Value(std::string("x")));
  put_row(os_path("/d/1"), 5, store::Value(std::string("y")));
  put_row(os_path("/d/2"), 5, store::Value(std::string("y")));
  put_row(os_path("/d/3"), 5, store::Value(std::string("y")));
  put_row(os_path("/d/4"), 5, store::Value(std::string("y")));
  put_row(os_path("/e/big"), 1000, store::Value(std::string("z")));
  // Must follow the last put_row, because the order expected below rests on the duplicate figures.
  scan::count_duplicates(*db, rep, store::state.filesize_min);
  // Drops folder figures from before the count; order() has already read the list once above.
  store::clear_folder_statistics(*db);
  // /d/ has 4 * 5 = 20 duplicate bytes and /c/ has 2 * 10 = 20, so the count, 4 against 2,
  // decides. /e/ has no duplicates, but its 1000 bytes put it ahead of the empty /b/ and /a/.
  EXPECT_EQ(std::vector<std::string>({os_path("/d/"), os_path("/c/"), os_path("/e/"), os_path("/b/"), os_path("/a/")}),
            order());
  auto d = scan::marked_folders(*db, 0)[0];
  EXPECT_EQ(std::vector<std::string>({"20 B", "4", "4", "20 B", "4", "100%", "1", os_path("/d/")}),
            scan::marked_row_values(d));
}

TEST_F(Marked, UnmarkingDeletesTheSubtreeRowsAndOnlyThatMark) {
  mark(os_path("/o/"));
  mark(os_path("/o/in/"));
  // Shares the text "/o" with the removed mark but not "/o/", so a match that ignored the closing
  // separator, or took "_" as a wildcard, would show up here.
  mark(os_path("/o_x/"));
  put_row(os_path("/o/f"), 1, store::kNoValue);
  put_row(os_path("/o/in/g"), 1, store::kNoValue);
  put_row(os_path("/o_x/h"), 1, store::kNoValue);
  put_row(os_path("/other/i"), 1, store::kNoValue);
  scan::unmark_folder(*db, os_path("/o/"));
  EXPECT_FALSE(db->in_transaction());
  EXPECT_FALSE(row(os_path("/o/f")));
  EXPECT_FALSE(row(os_path("/o/in/g")));  // the inner mark's files go too; the mark stays
  EXPECT_TRUE(row(os_path("/o_x/h")));
  EXPECT_TRUE(row(os_path("/other/i")));
  // /o/in/ is still listed although its only file row was deleted along with the outer folder's.
  EXPECT_EQ(std::vector<std::string>({os_path("/o_x/"), os_path("/o/in/")}), order());
}

}  // namespace
