// Database information without a window: the text of page 5's caption.
#include "platform/platform.h"
#include "settings/conf.h"
#include "store/format.h"
#include "store/schema.h"

std::string Fn_DB_Info_Text(const std::string& DB_File) {
  const int64_t size = Fn_DB_Getsize(DB_File);
  return "文件占用容量：" + Fn_FormatSize(Value{size}) + "；数据库文件：" + platform::real_path(DB_File);
}
