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

namespace fs = std::filesystem;

namespace {

class SettingsDbTest : public FreshDbTest {
 protected:
  void SetUp() override {
    FreshDbTest::SetUp();
    store.filesize_min = 0;
    store.purge_dir.reset();
  }
  void TearDown() override {
    store.filesize_min = 0;
    store.purge_dir.reset();
  }
  Rows config(const std::string& item) {
    return db->query("select str_value, int_value from sys_config where item = ?", {item});
  }

  RecordingReporter rep;
};

}  // namespace

TEST(FilesizeParse, DigitsSignsAndLimits) {
  struct Case {
    std::string text;
    FilesizeInput::Kind kind;
    int64_t value;
  };
  const Case cases[] = {
      {"0", FilesizeInput::Number, 0},
      {"0100", FilesizeInput::Number, 100},
      {"１０２４", FilesizeInput::Number, 1024},              // full-width digits
      {"\u0663\u0665", FilesizeInput::Number, 35},            // Arabic-Indic digits
      {"1\xF0\x9D\x9F\x8E", FilesizeInput::Number, 10},        // mathematical bold zero
      {"9223372036854775807", FilesizeInput::Number, INT64_MAX},
      {"0009223372036854775807", FilesizeInput::Number, INT64_MAX},
      {"9223372036854775808", FilesizeInput::TooLarge, 0},
      {"99999999999999999999999999", FilesizeInput::TooLarge, 0},
      {"", FilesizeInput::NotDigits, 0},
      {"12\n", FilesizeInput::NotDigits, 0},                  // Enter typed after the number
      {" 12", FilesizeInput::NotDigits, 0},
      {"+12", FilesizeInput::NotDigits, 0},
      {"-12", FilesizeInput::NotDigits, 0},
      {"1.5", FilesizeInput::NotDigits, 0},
      {"1,024", FilesizeInput::NotDigits, 0},
      {"1e3", FilesizeInput::NotDigits, 0},
      {"已更新", FilesizeInput::NotDigits, 0},                 // the outcome word of the last press
      {"\u00B2", FilesizeInput::NotDigits, 0},                // superscript two is no decimal digit
      {"\u2460", FilesizeInput::NotDigits, 0},                // circled one
      {"99999999999999999999x", FilesizeInput::NotDigits, 0}, // too long, but not a number at all
      {"1\xFF", FilesizeInput::NotDigits, 0},                 // malformed text
      {"\xC0\xB1", FilesizeInput::NotDigits, 0},              // overlong form of "1"
  };
  for (const auto& c : cases) {
    FilesizeInput in = Fn_Conf_Filesize_Parse(c.text);
    EXPECT_EQ(c.kind, in.kind) << c.text;
    if (c.kind == FilesizeInput::Number) { EXPECT_EQ(c.value, in.value) << c.text; }
  }
}

TEST_F(SettingsDbTest, FilesizeFirstStoreInsertsThenUpdatesOneRow) {
  EXPECT_EQ("已设置", Fn_Conf_Filesize_Store(*db, rep, 1024));
  EXPECT_FALSE(db->in_transaction());
  EXPECT_EQ(1024, store.filesize_min);
  EXPECT_EQ("已更新", Fn_Conf_Filesize_Store(*db, rep, 9223372036854775807LL));
  EXPECT_EQ(9223372036854775807LL, store.filesize_min);
  Rows rows = config("filesize_min");
  ASSERT_EQ(1u, rows.size());
  EXPECT_TRUE(is_null(rows[0][0]));  // only int_value is written
  EXPECT_EQ(Value{int64_t{9223372036854775807LL}}, rows[0][1]);
  EXPECT_EQ((std::vector<std::string>{"最小处理文件尺寸设置已设置！", "最小处理文件尺寸设置已更新！"}), rep.statuses);
}

TEST_F(SettingsDbTest, PurgeDirOutcomes) {
  const std::string a = tmp.mkdir("archive a");
  const std::string b = tmp.mkdir("b");
  fs::create_directory_symlink(a, tmp / "link to a");

  // No choice: nothing stored, no status.
  EXPECT_EQ("未选新目录，请先选择目录。", Fn_Conf_PurgeDir_Store(*db, rep, std::nullopt, ""));
  EXPECT_TRUE(config("purge_dir").empty());

  // First save through a link stores the real path.
  EXPECT_EQ("已设置", Fn_Conf_PurgeDir_Store(*db, rep, std::nullopt, tmp / "link to a"));
  Rows rows = config("purge_dir");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(Value{a}, rows[0][0]);
  EXPECT_TRUE(is_null(rows[0][1]));
  EXPECT_FALSE(db->in_transaction());

  // The folder in force, also reached through the link, is no change.
  const std::optional<std::string> in_force = a;
  EXPECT_EQ("与原目录相同，无需更新。", Fn_Conf_PurgeDir_Store(*db, rep, in_force, a));
  EXPECT_EQ("与原目录相同，无需更新。", Fn_Conf_PurgeDir_Store(*db, rep, in_force, tmp / "link to a"));

  // A different folder updates the one row; a folder that does not exist is
  // not tested here.
  EXPECT_EQ("已更新", Fn_Conf_PurgeDir_Store(*db, rep, in_force, b));
  EXPECT_EQ("已更新", Fn_Conf_PurgeDir_Store(*db, rep, in_force, tmp / "gone"));
  rows = config("purge_dir");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(Value{tmp / "gone"}, rows[0][0]);
  EXPECT_EQ((std::vector<std::string>{"归档目录已设置！", "归档目录已更新！", "归档目录已更新！"}), rep.statuses);
}

TEST_F(FileTest, DbInfoTextShowsSizeAndRealPath) {
  const std::string real_folder = tmp.mkdir("data");
  fs::create_directory_symlink(real_folder, tmp / "via link");
  {
    Db db(tmp / "via link/x.db");
    Fn_DB_Initial(db);
  }
  const std::string file = real_folder + "/x.db";
  const auto size = static_cast<int64_t>(fs::file_size(file));
  EXPECT_EQ("文件占用容量：" + Fn_FormatSize(Value{size}) + "；数据库文件：" + file,
            Fn_DB_Info_Text(tmp / "via link/x.db"));
  EXPECT_THROW(Fn_DB_Info_Text(tmp / "missing.db"), std::exception);
}
