// Start-up: first and second start, the guarded failures, the probe.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "store/db.h"
#include "store/store.h"
#include "store/widget_names.h"
#include "tests/support/app_fixture.h"
#include "tk/tk.h"
#include "window/app.h"

namespace fs = std::filesystem;

namespace {

// Inspects what a completed first start leaves behind: the test makes no start-up call itself, it
// only looks at the folder, the paths, the database tables, the picture, the status text and the
// recorded warnings. The picture is read as raw bytes, and a file that cannot be opened reads as
// an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

class FirstStart : public AppTest {};

TEST_F(FirstStart, CreatesDataFolderDatabaseAndPictureAndEndsReady) {
  EXPECT_TRUE(platform::is_dir(data_folder(home.path())));
  EXPECT_EQ(home.path(), app.UserFilePath);
  EXPECT_EQ(database_file(home.path()), app.DB_File);
  // Sorting in SQL makes the comparison independent of creation order, and the exact match also
  // fails on an extra table.
  auto tables = conn().query("select name from sqlite_master where type = 'table' order by name");
  std::vector<std::string> names;
  for (auto& r : tables) names.push_back(as_text(r[0]));
  EXPECT_EQ((std::vector<std::string>{"path_stat", "sys_config", "target_file", "target_path"}), names);
  std::string gif = read_file(data_folder(home.path()) + "/velmoradonate.gif");
  ASSERT_GE(gif.size(), 10u);
  EXPECT_EQ("GIF89a", gif.substr(0, 6));
  EXPECT_EQ("准备就绪！", tk::get_var(label_Status_BarVar));
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(0, store.filesize_min);
  EXPECT_FALSE(store.purge_dir.has_value());
}
