// The short Chinese reason the user reads for a failure: one table for the
// system's error codes, one for SQLite's result codes. The texts stand
// inside "（…）" in log entries and after "失败：" in the status bar.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace store {

// An exception whose text is already the reason the user reads; it is shown
// as it stands.
class ReasonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The reason for a system error code (errno); "系统错误（代码 N）" for a
// code the table does not know.
std::string errno_text(int err);
// The reason for a code of the system's error category: errno_text of its
// errno value, "系统错误（代码 N）" with the system's own code where it has none.
std::string system_code_text(int code);
// The reason for an SQLite result code (extended codes count as their
// primary code); "数据库错误（代码 N）" for a code the table does not know.
std::string sqlite_text(int rc);

// Reasons of this program's own checks.
inline const std::string kNotRegularFileText = "不是普通文件";
inline const std::string kReplacedText = "文件已被替换";

// The generic reasons of a failure that carries no code.
inline const std::string kInternalErrorText = "程序内部错误";
inline const std::string kUnknownErrorText = "未知错误";

// The reason for an exception: a ReasonError's own text; a system error's or
// a database error's code looked up in the tables; out of memory; any other
// exception the generic internal-error text. Never the exception's English
// text.
std::string error_text(const std::exception& e);

// The reason a failure gives for a log entry or the status bar: error_text,
// with the exception's own English text (the call, the path, SQLite's
// message and statement) on standard error as "twinsweep: ..." for
// developers, unless it is a ReasonError.
std::string failure_reason(const std::exception& e);

}  // namespace store
