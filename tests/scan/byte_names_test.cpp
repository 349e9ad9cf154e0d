// File names that are not UTF-8 through the whole scan: recorded byte for
// byte with their folder keys and levels, hashed, counted as copies of
// their UTF-8 twins, kept by a rescan, and scanned as a marked folder of
// their own.
#include <unistd.h>

#include "scan/marked_list.h"
#include "scan/scan_run.h"
#include "store/path_stat.h"
#include "tests/scan/scan_fixture.h"

namespace {

// The same content under a UTF-8 name and under three that are not UTF-8:
// a Latin-1 name, a folder named 测试 in GBK (as a zip archive made on
// Windows unpacks), and a lone 0xFF byte.
const std::string kGbkFolder = "\xb2\xe2\xca\xd4";
const std::string kContent = "one content, four names";

struct Named {
  std::string rel, folder_rel;
};
const Named kNames[] = {
    {"utf8/同名.txt", "utf8/"},
    {"latin/caf\xe9.txt", "latin/"},
    {kGbkFolder + "/sub/x.txt", kGbkFolder + "/sub/"},
    {"odd/\xff", "odd/"},
};

class ByteNames : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    for (const Named& n : kNames) tmp.write("data/" + n.rel, kContent);
  }
  void scan(const std::string& key) { scan::run_scan(*db, rep, key, 0); }
};

TEST_F(ByteNames, AreRecordedExactlyHashedAndCountedAsCopies) {
  scan(data);
  EXPECT_TRUE(rep.logs.empty());
  ASSERT_EQ(4, count_rows());
  const std::string utf8_digest = digest(data + kNames[0].rel);
  ASSERT_EQ(128u, utf8_digest.size());
  for (const Named& n : kNames) {
    SCOPED_TRACE(platform::escape_invalid_utf8(n.rel));
    auto r = row(data + n.rel);
    ASSERT_TRUE(r);
    const std::string key = data + n.folder_rel;
    EXPECT_EQ(key, r->pathname);
    const store::PathLevel lv = store::path_level(key);
    auto opt = [](const std::optional<std::string>& s) { return s ? store::Value(*s) : store::kNoValue; };
    EXPECT_EQ((std::vector<store::Value>{opt(lv.l1), opt(lv.l2), opt(lv.l3), opt(lv.l4)}),
              (std::vector<store::Value>{r->l1, r->l2, r->l3, r->l4}));
    EXPECT_EQ(utf8_digest, store::as_text(r->hashchecksum));
    EXPECT_EQ(store::Value(int64_t{4}), r->dup_count);
  }
  // The GBK folder's own statistics, through its level key and subtree.
  const store::FolderStatistics gbk = store::folder_statistics(*db, data + kGbkFolder + "/", 0);
  EXPECT_EQ(1, gbk.file_count);
  EXPECT_EQ(1, gbk.dup_count);
  EXPECT_EQ(1, gbk.subdir_count);

  // A rescan sees every file again: no row goes, no digest is reset.
  scan(data);
  EXPECT_EQ(4, count_rows());
  for (const Named& n : kNames) EXPECT_EQ(utf8_digest, digest(data + n.rel));
  EXPECT_TRUE(rep.logs.empty());
}

// The GBK folder as a marked folder: its scan works on its subtree only,
// and a file gone from it loses its row there and its twins their count.
TEST_F(ByteNames, AFolderThatIsNotUtf8IsScannedByItsOwnKey) {
  scan(data);
  const std::string gbk_key = data + kGbkFolder + "/";
  db->execute("insert into target_path (pathname) values (?)", {gbk_key});
  db->commit();
  std::vector<std::string> keys;
  for (const scan::MarkedFolder& e : scan::marked_folders(*db, 0)) keys.push_back(e.pathname);
  EXPECT_EQ(std::vector<std::string>{gbk_key}, keys);

  tmp.write("data/" + kGbkFolder + "/sub/\xfe new.txt", "new");
  ASSERT_EQ(0, unlink((data + kNames[2].rel).c_str()));
  ASSERT_EQ(0, unlink((data + kNames[1].rel).c_str()));  // outside the scanned folder
  scan(gbk_key);
  EXPECT_FALSE(row(data + kNames[2].rel));
  EXPECT_TRUE(row(gbk_key + "sub/\xfe new.txt"));
  EXPECT_TRUE(row(data + kNames[1].rel));  // not scanned, so kept
  EXPECT_EQ(store::Value(int64_t{3}), row(data + kNames[0].rel)->dup_count);
  EXPECT_TRUE(rep.logs.empty());
}

}  // namespace
