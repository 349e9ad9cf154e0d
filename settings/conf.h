// Page 5's work without a window: checking and storing the minimum file
// size, storing the archive folder, and the database information text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Db;
struct Reporter;

// ---- Minimum file size ----

// Outcome words written into the entry after a press of the set button.
inline const std::string Filesize_Word_Set = "已设置";
inline const std::string Filesize_Word_Updated = "已更新";
inline const std::string Filesize_Word_Same = "和原值相同";
inline const std::string Filesize_Word_NotDigits = "非数字字符";
inline const std::string Filesize_Word_TooLarge = "数值过大";

// Status texts of the set button.
inline const std::string Filesize_Status_Set = "最小处理文件尺寸设置已设置！";
inline const std::string Filesize_Status_Updated = "最小处理文件尺寸设置已更新！";
inline const std::string Filesize_Status_Done = "最小处理文件尺寸设置已更新！相关数据也已完成更新！";
inline const std::string Filesize_Status_NotDigits = "最小处理文件尺寸设置错误，输入包含非数字字符！";
inline const std::string Filesize_Status_TooLarge = "最小处理文件尺寸设置错误，输入数值超出上限！";

// What the entry's text (without its final line break) asks for.
struct FilesizeInput {
  enum Kind { NotDigits, TooLarge, Number } kind = NotDigits;
  int64_t value = 0;  // for Number
};

// One or more Unicode decimal digits (ASCII, full-width and every other
// script's digits, each with its decimal value; leading zeros allowed) give
// their number; anything else, the empty text included, is NotDigits; a
// number above 9223372036854775807 is TooLarge.
FilesizeInput Fn_Conf_Filesize_Parse(const std::string& minset);

// Stores v as the "filesize_min" row of sys_config (inserted when missing,
// else updated), commits, shows the status text and sets store.filesize_min.
// Returns the outcome word ("已设置" or "已更新").
std::string Fn_Conf_Filesize_Store(Db& db, Reporter& reporter, int64_t v);

// The quick-set buttons: their texts ("0K" ... "100M") in the order of the
// row, and the byte count each writes.
struct QuickSetValue {
  std::string text;
  int64_t bytes;
};
const std::vector<QuickSetValue>& Fn_Conf_QuickSet_Values();
// The byte count of a quick-set button's text; none for any other text.
std::optional<int64_t> Fn_Conf_QuickSet_Value(const std::string& text);

// ---- Archive folder ----

inline const std::string PurgeDir_Msg_None = "未选新目录，请先选择目录。";
inline const std::string PurgeDir_Msg_Same = "与原目录相同，无需更新。";
inline const std::string PurgeDir_Msg_Set = "已设置";
inline const std::string PurgeDir_Msg_Updated = "已更新";

// Stores the real path of purge_dir_new as the "purge_dir" row of sys_config
// unless it is empty or the same as the folder in force (purge_dir, none
// when no folder is set); commits and shows "归档目录已设置！" or
// "归档目录已更新！". Returns the result word. Does not reload the settings.
std::string Fn_Conf_PurgeDir_Store(Db& db, Reporter& reporter, const std::optional<std::string>& purge_dir,
                                   const std::string& purge_dir_new);

// ---- Database information ----

// "文件占用容量：" + size text of the file + "；数据库文件：" + its real path.
// Throws when the file cannot be measured.
std::string Fn_DB_Info_Text(const std::string& DB_File);
