// Database information without a window: the text of page 5's caption.
#include "platform/platform.h"
#include "settings/conf.h"
#include "store/format.h"
#include "store/schema.h"

namespace settings {

std::string database_info_text(const std::string& db_file) {
  const int64_t size = store::database_file_size(db_file);
  return "文件占用容量：" + store::size_with_unit(store::Value{size}) + "；数据库文件：" + platform::real_path(db_file);
}

}  // namespace settings
