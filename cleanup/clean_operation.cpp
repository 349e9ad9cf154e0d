// The texts of the clean operations and of their refusals.
#include "cleanup/clean_operation.h"

namespace cleanup {

// The reference is to a function-local static, so it stays valid until the program exits;
// RunContext in clean_process.cpp keeps it as a reference member for a whole run. A value other
// than archive yields the delete word.
const std::string& operation_word(CleanOperation op) {
  static const std::string remove_word = "删除";
  static const std::string archive_word = "归档";
  return op == CleanOperation::archive ? archive_word : remove_word;
}

// Returns a reference for the same reason: failure_text binds it without a copy and appends the
// system's reason where there is one.
const std::string& refusal_text(Refusal why) {
  static const std::string none;
  static const std::string db_locked = "数据库正被其他程序使用";
  static const std::string no_record = "数据库中没有该文件的记录";
  static const std::string unreachable = "文件不存在或无法访问";
  static const std::string changed = "文件自扫描后已改变";
  static const std::string no_partner = "没有可验证的其他副本";
  static const std::string content_differs = "与副本内容不同";
  static const std::string remove_failed = "无法删除";
  static const std::string no_archive_dir = "未设置归档目录";
  static const std::string same_file = "另一副本是同一文件";
  static const std::string move_refused = "无法移入归档目录";
  static const std::string db_step_failed = "数据库更新失败";
  static const std::string own_file = "是本程序自己的数据文件";
  // There is no default label, so a compiler that checks enum switches can point out a Refusal
  // added without its text.
  switch (why) {
    case Refusal::none: return none;
    case Refusal::db_locked: return db_locked;
    case Refusal::no_record: return no_record;
    case Refusal::unreachable: return unreachable;
    case Refusal::changed: return changed;
    case Refusal::no_partner: return no_partner;
    case Refusal::content_differs: return content_differs;
    case Refusal::remove_failed: return remove_failed;
    case Refusal::no_archive_dir: return no_archive_dir;
    case Refusal::same_file: return same_file;
    case Refusal::move_refused: return move_refused;
    case Refusal::db_step_failed: return db_step_failed;
    case Refusal::own_file: return own_file;
  }
  // Reached only by a value outside the enumerators, which then reads as the empty text.
  return none;
}

}  // namespace cleanup
