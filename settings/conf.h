// The settings without a window: checking and storing the minimum file
// size, storing the archive folder, and the database information text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace store {
class Db;
struct Reporter;
}  // namespace store

namespace settings {

// ---- Minimum file size ----

// Outcome words of a minimum-size change, shown where the size was typed.
inline const std::string kSizeWordSet = "已设置";
inline const std::string kSizeWordUpdated = "已更新";
inline const std::string kSizeWordSame = "和原值相同";
inline const std::string kSizeWordNotDigits = "非数字字符";
inline const std::string kSizeWordTooLarge = "数值过大";

// Status texts of a minimum-size change.
inline const std::string kSizeStatusSet = "最小处理文件尺寸设置已设置！";
inline const std::string kSizeStatusUpdated = "最小处理文件尺寸设置已更新！";
inline const std::string kSizeStatusDone = "最小处理文件尺寸设置已更新！相关数据也已完成更新！";
inline const std::string kSizeStatusNotDigits = "最小处理文件尺寸设置错误，输入包含非数字字符！";
inline const std::string kSizeStatusTooLarge = "最小处理文件尺寸设置错误，输入数值超出上限！";

// What a typed minimum size (without its final line break) asks for.
struct MinSizeInput {
  enum Kind { not_digits, too_large, number } kind = not_digits;
  int64_t value = 0;  // for number
};

// One or more Unicode decimal digits (ASCII, full-width and every other
// script's digits, each with its decimal value; leading zeros allowed) give
// their number; anything else, the empty text included, is not_digits; a
// number above 9223372036854775807 is too_large.
MinSizeInput parse_min_size(const std::string& text);

// Stores v as the "filesize_min" row of sys_config (inserted when missing,
// else updated), commits, shows the status text and sets store::state.filesize_min.
// Returns the outcome word ("已设置" or "已更新").
std::string store_min_size(store::Db& db, store::Reporter& reporter, int64_t v);

// The quick sizes: their texts ("0K" ... "100M") in the order they are
// offered, and the byte count each writes.
struct QuickSize {
  std::string text;
  int64_t bytes;
};
const std::vector<QuickSize>& quick_sizes();
// The byte count of a quick size's text; none for any other text.
std::optional<int64_t> quick_size_bytes(const std::string& text);

// ---- Archive folder ----

inline const std::string kArchiveDirTextNone = "未选新目录，请先选择目录。";
inline const std::string kArchiveDirTextSame = "与原目录相同，无需更新。";
inline const std::string kArchiveDirTextSet = "已设置";
inline const std::string kArchiveDirTextUpdated = "已更新";

// Stores the real path of purge_dir_new as the "purge_dir" row of sys_config
// unless it is empty or the same as the folder in force (purge_dir, none
// when no folder is set); commits and shows "归档目录已设置！" or
// "归档目录已更新！". Returns the result word. Does not reload the settings.
std::string store_archive_dir(store::Db& db, store::Reporter& reporter, const std::optional<std::string>& purge_dir,
                              const std::string& purge_dir_new);

// ---- Database information ----

// "文件占用容量：" + size text of the file + "；数据库文件：" + its real path.
// Throws when the file cannot be measured.
std::string database_info_text(const std::string& db_file);

}  // namespace settings
