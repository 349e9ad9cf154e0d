// Page 5's work without a window: the minimum-size number, storing the
// minimum size and the archive folder, and the database information text.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "settings/conf.h"
#include "store/db.h"
#include "store/format.h"
#include "store/schema.h"
#include "store/store.h"
#include "tests/support/db_fixture.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

class SettingsDbTest : public FreshDbTest {
 protected:
  void SetUp() override {
    FreshDbTest::SetUp();
    store::state.filesize_min = 0;
    store::state.purge_dir.reset();
  }
  void TearDown() override {
    store::state.filesize_min = 0;
    store::state.purge_dir.reset();
  }
  store::Rows config(const std::string& item) {
    return db->query("select str_value, int_value from sys_config where item = ?", {item});
  }

  RecordingReporter rep;
};

}  // namespace

TEST(FilesizeParse, DigitsSignsAndLimits) {
  struct Case {
    std::string text;
    settings::MinSizeInput::Kind kind;
    int64_t value;
  };
  const Case cases[] = {
      {"0", settings::MinSizeInput::number, 0},
      {"0100", settings::MinSizeInput::number, 100},
      {"１０２４", settings::MinSizeInput::number, 1024},         // full-width digits
      {"\u0663\u0665", settings::MinSizeInput::number, 35},       // Arabic-Indic digits
      {"1\xF0\x9D\x9F\x8E", settings::MinSizeInput::number, 10},  // mathematical bold zero
      {"9223372036854775807", settings::MinSizeInput::number, INT64_MAX},
      {"0009223372036854775807", settings::MinSizeInput::number, INT64_MAX},
      {"9223372036854775808", settings::MinSizeInput::too_large, 0},
      {"99999999999999999999999999", settings::MinSizeInput::too_large, 0},
      {"", settings::MinSizeInput::not_digits, 0},
      {"12\n", settings::MinSizeInput::not_digits, 0},  // Enter typed after the number
      {" 12", settings::MinSizeInput::not_digits, 0},
      {"+12", settings::MinSizeInput::not_digits, 0},
      {"-12", settings::MinSizeInput::not_digits, 0},
      {"1.5", settings::MinSizeInput::not_digits, 0},
      {"1,024", settings::MinSizeInput::not_digits, 0},
      {"1e3", settings::MinSizeInput::not_digits, 0},
      {"已更新", settings::MinSizeInput::not_digits, 0},                 // the outcome word of the last press
      {"\u00B2", settings::MinSizeInput::not_digits, 0},                 // superscript two is no decimal digit
      {"\u2460", settings::MinSizeInput::not_digits, 0},                 // circled one
      {"99999999999999999999x", settings::MinSizeInput::not_digits, 0},  // too long, but not a number at all
      {"1\xFF", settings::MinSizeInput::not_digits, 0},                  // malformed text
      {"\xC0\xB1", settings::MinSizeInput::not_digits, 0},               // overlong form of "1"
  };
  for (const auto& c : cases) {
    settings::MinSizeInput in = settings::parse_min_size(c.text);
    EXPECT_EQ(c.kind, in.kind) << c.text;
    if (c.kind == settings::MinSizeInput::number) {
      EXPECT_EQ(c.value, in.value) << c.text;
    }
  }
}

TEST_F(SettingsDbTest, FilesizeFirstStoreInsertsThenUpdatesOneRow) {
  EXPECT_EQ("已设置", settings::store_min_size(*db, rep, 1024));
  EXPECT_FALSE(db->in_transaction());
  EXPECT_EQ(1024, store::state.filesize_min);
  EXPECT_EQ("已更新", settings::store_min_size(*db, rep, 9223372036854775807LL));
  EXPECT_EQ(9223372036854775807LL, store::state.filesize_min);
  store::Rows rows = config("filesize_min");
  ASSERT_EQ(1u, rows.size());
  EXPECT_TRUE(store::is_null(rows[0][0]));  // only int_value is written
  EXPECT_EQ(store::Value{int64_t{9223372036854775807LL}}, rows[0][1]);
  EXPECT_EQ((std::vector<std::string>{"最小处理文件尺寸设置已设置！", "最小处理文件尺寸设置已更新！"}), rep.statuses);
}

TEST_F(SettingsDbTest, PurgeDirOutcomes) {
  const std::string a = tmp.mkdir("archive a");
  const std::string b = tmp.mkdir("b");
#ifdef _WIN32
  // Wine makes no Windows links (reparse points): the folder goes by its own name.
  const std::string link_to_a = a;
#else
  const std::string link_to_a = tmp / "link to a";
  fs::create_directory_symlink(a, link_to_a);
#endif

  // No choice: nothing stored, no status.
  EXPECT_EQ("未选新目录，请先选择目录。", settings::store_archive_dir(*db, rep, std::nullopt, ""));
  EXPECT_TRUE(config("purge_dir").empty());

  // First save through a link stores the real path.
  EXPECT_EQ("已设置", settings::store_archive_dir(*db, rep, std::nullopt, link_to_a));
  store::Rows rows = config("purge_dir");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(store::Value{a}, rows[0][0]);
  EXPECT_TRUE(store::is_null(rows[0][1]));
  EXPECT_FALSE(db->in_transaction());

  // The folder in force, also reached through the link, is no change.
  const std::optional<std::string> in_force = a;
  EXPECT_EQ("与原目录相同，无需更新。", settings::store_archive_dir(*db, rep, in_force, a));
  EXPECT_EQ("与原目录相同，无需更新。", settings::store_archive_dir(*db, rep, in_force, link_to_a));

  // A different folder updates the one row; a folder that does not exist is
  // not tested here.
  EXPECT_EQ("已更新", settings::store_archive_dir(*db, rep, in_force, b));
  EXPECT_EQ("已更新", settings::store_archive_dir(*db, rep, in_force, tmp / "gone"));
  rows = config("purge_dir");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(store::Value{tmp / "gone"}, rows[0][0]);
  EXPECT_EQ((std::vector<std::string>{"归档目录已设置！", "归档目录已更新！", "归档目录已更新！"}), rep.statuses);
}

TEST_F(FileTest, DbInfoTextShowsSizeAndRealPath) {
  const std::string real_folder = tmp.mkdir("data");
#ifdef _WIN32
  // Wine makes no Windows links (reparse points): the folder goes by its own name.
  const std::string via_link = real_folder;
#else
  const std::string via_link = tmp / "via link";
  fs::create_directory_symlink(real_folder, via_link);
#endif
  {
    store::Db db(test_files::join(via_link, "x.db"));
    store::create_schema(db);
  }
  const std::string file = test_files::join(real_folder, "x.db");
  const auto size = static_cast<int64_t>(fs::file_size(file));
  EXPECT_EQ("文件占用容量：" + store::size_with_unit(store::Value{size}) + "；数据库文件：" + file,
            settings::database_info_text(test_files::join(via_link, "x.db")));
  EXPECT_THROW(settings::database_info_text(tmp / "missing.db"), std::exception);
}
