// A delete run asked to stop (the window was closed) ends at its next commit
// point, and only after the cached statistics of the folders it changed are
// dropped: the database holds no count that the deletions made stale.
#include <filesystem>

#include "cleanup/clean_process.h"
#include "store/stop_request.h"
#include "tests/support/stopping_reporter.h"
#include "tests/cleanup/page3_fixture.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

class CleanStop : public Page3DbTest {
 protected:
  void SetUp() override {
    Page3DbTest::SetUp();
    store::clear_stop_request();
  }
  void TearDown() override {
    store::clear_stop_request();
    Page3DbTest::TearDown();
  }
};

TEST_F(CleanStop, EndsAfterTheCommitOfTheTenthFileWithTheirFoldersUncached) {
  std::vector<std::string> selected;
  for (int i = 0; i < 25; ++i) {
    const std::string n = std::to_string(i);
    selected.push_back(add("d" + n + test_files::native("/a"), "content " + n));
    add("keep" + n + test_files::native("/b"), "content " + n);
  }
  recount();
  for (int i = 0; i < 25; ++i) cache(root + "d" + std::to_string(i) + "/");
  cache(root + test_files::native("untouched/"));

  StoppingReporter stopping;
  stopping.trigger = "已删除 10个文件";
  EXPECT_THROW(cleanup::clean_files(*db, stopping, selected, cleanup::CleanOperation::remove, std::nullopt),
               store::OperationStopped);
  EXPECT_FALSE(db->in_transaction());
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    const bool done = i < 10;
    EXPECT_EQ(!done, fs::exists(selected[static_cast<size_t>(i)]));
    EXPECT_EQ(!done, has_row(selected[static_cast<size_t>(i)]));
    EXPECT_EQ(!done, cached(root + "d" + std::to_string(i) + "/"));
  }
  EXPECT_FALSE(cached(root));  // an ancestor of every changed folder
  EXPECT_TRUE(cached(root + test_files::native("untouched/")));
  // No end text: the window it was for is gone.
  for (const std::string& s : stopping.statuses) EXPECT_EQ(std::string::npos, s.find("已执行")) << s;
}

}  // namespace
