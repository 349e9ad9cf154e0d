// A scan asked to stop (the window was closed) ends at its next commit
// point: what it committed stays, the rest is left as a scan that failed
// there leaves it, and the next scan completes the record.
#include <fstream>

#include "scan/scan_run.h"
#include "store/stop_request.h"
#include "tests/support/stopping_reporter.h"
#include "tests/scan/scan_fixture.h"

namespace {

class ScanStop : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    store::clear_stop_request();
  }
  void TearDown() override {
    store::clear_stop_request();
    ScanTest::TearDown();
  }
  int64_t count_where(const std::string& condition) {
    return store::as_int(db->query_one("select count(*) from target_file where " + condition)[0]);
  }
};

TEST_F(ScanStop, EndsAtTheCommitAfterTheStopAndTheNextScanCompletesTheRecord) {
  for (int i = 0; i < 2500; ++i) std::ofstream(data + "f" + std::to_string(i)) << (i % 2 ? "odd" : "even");
  struct Case {
    const char* trigger;    // the status text inside which the window closes
    int64_t rows, digests;  // what the stopped scan left committed
    bool earlier_row_kept;
  };
  const std::vector<Case> cases = {
      // Stage 2 stops at the commit of its first thousand paths; the rows of
      // an earlier scan under the folder are not deleted yet.
      {"2/4 核对新增或变更， 已核查 1,000个", 1000 + 1, 0, true},
      // The digest stage stops at the commit of its first hundred digests,
      // before any recount.
      {"3/4 生成校验码，已校验100个", 2500, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    db->execute("delete from target_file");
    put_row(data + "gone-since", 3, store::kNoValue);  // a file an earlier scan saw
    store::clear_stop_request();
    StoppingReporter stopping;
    stopping.trigger = c.trigger;
    EXPECT_THROW(scan::run_scan(*db, stopping, data, 0), store::OperationStopped);
    EXPECT_FALSE(db->in_transaction());
    EXPECT_EQ(c.rows, count_rows());
    EXPECT_EQ(c.digests, count_where("hashchecksum is not null"));
    EXPECT_EQ(0, count_where("dup_count > 1"));
    EXPECT_EQ(c.earlier_row_kept, row(data + "gone-since").has_value());
    EXPECT_EQ("ok", store::as_text(db->query_one("pragma integrity_check")[0]));

    store::clear_stop_request();
    ++seconds;
    scan::run_scan(*db, rep, data, 0);
    EXPECT_EQ(2500, count_rows());
    EXPECT_EQ(2500, count_where("hashchecksum is not null and hashchecksum <> 'error'"));
    EXPECT_EQ(2500, count_where("dup_count = 1250"));
    EXPECT_FALSE(row(data + "gone-since"));
  }
}

}  // namespace
