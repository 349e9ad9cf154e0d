// The Chinese reasons of system and SQLite error codes, and of exceptions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "platform/path_state.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/error_text.h"
#include "store/format.h"

namespace {

struct CodeCase {
  int code;
  const char* text;
};

TEST(ErrorText, SystemCodesGiveTheirReasonsAndAnUnknownOneItsNumber) {
  const CodeCase cases[] = {
      {EACCES, "没有权限"},
      {EPERM, "没有权限"},
      {ENOENT, "文件或目录不存在"},
      {ENOSPC, "磁盘空间已满"},
#ifdef EDQUOT  // not on Windows
      {EDQUOT, "磁盘空间已满"},
#endif
      {EROFS, "只读文件系统"},
      {ENAMETOOLONG, "名称过长"},
      {EBUSY, "正被占用"},
      {ETXTBSY, "正被占用"},
      {EIO, "读写错误"},
      {ELOOP, "链接层级过多"},
      {ENOTDIR, "不是目录"},
      {EISDIR, "是目录而不是文件"},
      {EXDEV, "不能跨磁盘移动"},
      {EEXIST, "同名文件或目录已存在"},
      {ENOTEMPTY, "目录不为空"},
      {EMFILE, "打开的文件过多"},
      {ENFILE, "打开的文件过多"},
      {ENOMEM, "内存不足"},
      {EINVAL, "参数无效"},
#ifdef ESTALE  // not on Windows
      {ESTALE, "网络文件已失效"},
#endif
      {EINTR, "操作被中断"},
      {EFBIG, "文件过大"},
      {EOPNOTSUPP, "文件系统不支持此操作"},
      {0, "系统错误（代码 0）"},
      {9999, "系统错误（代码 9999）"},
      {-3, "系统错误（代码 -3）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.text, store::errno_text(c.code));
  }
}

TEST(ErrorText, SqliteCodesGiveTheirReasonsExtendedOnesTheirPrimarysAndAnUnknownOneItsNumber) {
  const CodeCase cases[] = {
      {SQLITE_FULL, "磁盘空间已满"},
      {SQLITE_READONLY, "数据库只读，无法写入"},
      {SQLITE_READONLY_DBMOVED, store::kDatabaseFileLostText.c_str()},
      {SQLITE_IOERR, "数据库文件读写错误"},
      {SQLITE_IOERR_WRITE, "数据库文件读写错误"},
      {SQLITE_CORRUPT, "数据库文件已损坏"},
      {SQLITE_NOTADB, "不是有效的数据库文件"},
      {SQLITE_BUSY, "数据库正被其他程序使用"},
      {SQLITE_BUSY_SNAPSHOT, "数据库正被其他程序使用"},
      {SQLITE_LOCKED, "数据库已被锁定"},
      {SQLITE_CANTOPEN, "无法打开数据库文件"},
      {SQLITE_PERM, "没有访问数据库的权限"},
      {SQLITE_NOMEM, "内存不足"},
      {SQLITE_CONSTRAINT, "数据与数据库约束冲突"},
      {SQLITE_CONSTRAINT_UNIQUE, "数据与数据库约束冲突"},
      {SQLITE_INTERRUPT, "数据库操作被中断"},
      {SQLITE_ERROR, "数据库操作出错"},
      // No error, no SQLite code, or not one that ends a statement.
      {SQLITE_OK, "数据库错误（代码 0）"},
      {-1, "数据库错误（代码 -1）"},
      {SQLITE_DONE, "数据库错误（代码 101）"},
      {SQLITE_WARNING, "数据库错误（代码 28）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.text, store::sqlite_text(c.code));
  }
}

// Whatever code comes, the user reads no English: not one Latin letter in
// any reason of either table, for every code and extended code.
TEST(ErrorText, NoReasonHoldsALatinLetter) {
  auto latin_free = [](const std::string& s) {
    for (char ch : s)
      if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return false;
    return true;
  };
  for (int err = -1; err < 200; ++err)
    EXPECT_TRUE(latin_free(store::errno_text(err))) << err << " " << store::errno_text(err);
  for (int rc = -1; rc < 4096; ++rc)
    EXPECT_TRUE(latin_free(store::sqlite_text(rc))) << rc << " " << store::sqlite_text(rc);
}

TEST(ErrorText, ExceptionsGiveTheReasonOfTheirCodeOrTheirOwnText) {
  struct Case {
    std::exception_ptr e;
    const char* text;
  };
  const Case cases[] = {
      {std::make_exception_ptr(std::system_error(EACCES, std::generic_category(), "opendir /x")), "没有权限"},
      // The system's own code: an errno value on POSIX systems, ERROR_DISK_FULL on Windows.
      {std::make_exception_ptr(std::system_error(platform::kWindows ? 112 : ENOSPC, std::system_category(), "write")),
       "磁盘空间已满"},
      {std::make_exception_ptr(std::filesystem::filesystem_error(
           "file_size", "/x/db", std::make_error_code(std::errc::no_such_file_or_directory))),
       "文件或目录不存在"},
      {std::make_exception_ptr(store::DbError(SQLITE_FULL, "database or disk is full [COMMIT]")), "磁盘空间已满"},
      {std::make_exception_ptr(store::DbError(SQLITE_READONLY, "attempt to write a readonly database [delete from t]")),
       "数据库只读，无法写入"},
      {std::make_exception_ptr(store::ReasonError("不是普通文件")), "不是普通文件"},
      {std::make_exception_ptr(std::bad_alloc()), "内存不足"},
      // No code to read: the generic reason, never the English text.
      {std::make_exception_ptr(std::runtime_error("EVP_DigestInit_ex")), "程序内部错误"},
      {std::make_exception_ptr(std::future_error(std::future_errc::broken_promise)), "程序内部错误"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      std::rethrow_exception(c.e);
    } catch (const std::exception& e) {
      EXPECT_EQ(c.text, store::error_text(e));
    }
  }
}

// Codes of the system's error category are read as the errno values they
// stand for: themselves on POSIX systems, Windows error codes mapped.
TEST(ErrorText, SystemCodesAsErrnoValues) {
  struct Case {
    int code, err;
    std::string text;
  };
  const std::vector<Case> cases =
      platform::kWindows ? std::vector<Case>{{112, ENOSPC, "磁盘空间已满"},       // ERROR_DISK_FULL
                                             {5, EACCES, "没有权限"},             // ERROR_ACCESS_DENIED
                                             {1224, 0, "系统错误（代码 1224）"}}  // not mapped: its own number
                         : std::vector<Case>{{ENOSPC, ENOSPC, "磁盘空间已满"},
                                             {EACCES, EACCES, "没有权限"},
                                             {12345, 12345, "系统错误（代码 12345）"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.err, platform::errno_of_system_error(c.code));
    EXPECT_EQ(c.text, store::system_code_text(c.code));
    EXPECT_EQ(c.text, store::error_text(std::system_error(c.code, std::system_category(), "call")));
  }
}

// The user's reason replaces the English text, which developers still find
// on standard error; a reason that is the user's text already prints nothing.
TEST(ErrorText, FailureReasonKeepsTheEnglishDetailOnStandardError) {
  testing::internal::CaptureStderr();
  const std::string reason = store::failure_reason(store::DbError(SQLITE_FULL, "database or disk is full [COMMIT]"));
  const std::string own = store::failure_reason(store::ReasonError("不是普通文件"));
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ("磁盘空间已满", reason);
  EXPECT_EQ("不是普通文件", own);
  EXPECT_EQ("twinsweep: database or disk is full [COMMIT]\n", printed);
}

}  // namespace
