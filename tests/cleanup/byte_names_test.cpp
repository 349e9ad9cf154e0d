// Copies whose names are not UTF-8 on page 3's work side: listed by both
// file-list queries and the related folders with their exact paths, and a
// delete or an archive of one of them acts on exactly that file.
#include <algorithm>
#include <filesystem>

#include "cleanup/clean_process.h"
#include "cleanup/file_list_query.h"
#include "cleanup/related_compute.h"
#include "tests/cleanup/page3_fixture.h"
#include "tests/support/shm_dir.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

const std::string kGbkFolder = "\xb2\xe2\xca\xd4";  // 测试 in GBK

class ByteNames : public Page3DbTest {
 protected:
  void SetUp() override {
    Page3DbTest::SetUp();
    main_dir = root + test_files::native("m/");
    utf8 = add("m/utf8/x.txt", "pair");
    latin = add("m/caf\xe9.txt", "pair");
    gbk = add("m/" + kGbkFolder + "/x.txt", "pair");
    ff = add("o/\xff", "pair");
    recount();
  }
  std::vector<std::string> listed(const std::string& related) {
    std::vector<std::string> paths;
    for (const cleanup::FileListRow& r :
         cleanup::file_list_rows(cleanup::file_list_query(*db, main_dir, related, 0), main_dir, related))
      paths.push_back(r.path);
    return paths;
  }
  std::string main_dir, utf8, latin, gbk, ff;
};

TEST_F(ByteNames, AreListedWithTheirExactPaths) {
  // Main folder main_dir: every copy, the one outside main_dir last; within main_dir shallower
  // first, then shorter. A stray byte counts as one character, so the GBK
  // path is as long as the UTF-8 one beside it and the paths' bytes decide.
  EXPECT_EQ(listed(""), (std::vector<std::string>{latin, utf8, gbk, ff}));
  // The GBK folder as the related folder, by its exact key.
  const std::string gbk_key = main_dir + kGbkFolder + "/";
  EXPECT_EQ(listed(gbk_key), (std::vector<std::string>{latin, utf8, gbk}));

  RecordingReporter quiet;
  auto related = cleanup::related_folders(*db, quiet, main_dir, 0, {});
  ASSERT_TRUE(related);
  std::vector<std::string> keys;
  for (const cleanup::RelatedFolder& e : *related) keys.push_back(e.key);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{main_dir, main_dir + test_files::native("utf8/"),
                                            main_dir + kGbkFolder + "/", root + test_files::native("o/")}));
}

TEST_F(ByteNames, DeleteOrArchiveActsOnExactlyTheChosenCopy) {
  const std::string purge = tmp.mkdir("archive");
  struct Case {
    cleanup::CleanOperation operation;
    std::string path, archived_as;
  };
  const Case cases[] = {
      {cleanup::CleanOperation::remove, ff, ""},
      {cleanup::CleanOperation::archive, latin, purge + "/caf\xe9.txt"},
      {cleanup::CleanOperation::remove, gbk, ""},
  };
  std::vector<std::string> left = {utf8, latin, gbk, ff};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::escape_invalid_utf8(c.path));
    cleanup::CleanResult res = cleanup::clean_files(*db, rep, {c.path}, c.operation, purge);
    EXPECT_EQ(res.done_counter, 1);
    EXPECT_FALSE(fs::exists(c.path));
    EXPECT_FALSE(has_row(c.path));
    if (!c.archived_as.empty()) {
      EXPECT_EQ(read_whole_file(c.archived_as), "pair");
    }
    left.erase(std::find(left.begin(), left.end(), c.path));
    for (const std::string& other : left) {
      EXPECT_TRUE(fs::exists(other)) << platform::escape_invalid_utf8(other);
      EXPECT_EQ(dup_count(other), static_cast<int64_t>(left.size()));
    }
  }
  // Nothing else went into the archive folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(purge), fs::directory_iterator()), 1);
}

}  // namespace
