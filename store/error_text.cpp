// The Chinese reasons of system and SQLite error codes.
#include "store/error_text.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>

#include "platform/path_state.h"
#include "store/db.h"

namespace store {

namespace {

struct CodeText {
  int code;
  const char* text;
};

// A table rather than a switch: some systems give two names one value
// (EAGAIN and EWOULDBLOCK, ENOTSUP and EOPNOTSUPP), and the first entry of
// a value wins.
const CodeText kErrnoTexts[] = {
    {EACCES, "没有权限"},
    {EPERM, "没有权限"},
    {ENOENT, "文件或目录不存在"},
    {ENOSPC, "磁盘空间已满"},
#ifdef EDQUOT
    {EDQUOT, "磁盘空间已满"},
#endif
    {EROFS, "只读文件系统"},
    {ENAMETOOLONG, "名称过长"},
    {EBUSY, "正被占用"},
#ifdef ETXTBSY
    {ETXTBSY, "正被占用"},
#endif
    {EIO, "读写错误"},
#ifdef ELOOP
    {ELOOP, "链接层级过多"},
#endif
    {ENOTDIR, "不是目录"},
    {EISDIR, "是目录而不是文件"},
    {EXDEV, "不能跨磁盘移动"},
    {EEXIST, "同名文件或目录已存在"},
    {ENOTEMPTY, "目录不为空"},
    {EMFILE, "打开的文件过多"},
    {ENFILE, "打开的文件过多"},
    {ENOMEM, "内存不足"},
    {EINVAL, "参数无效"},
#ifdef ESTALE
    {ESTALE, "网络文件已失效"},
#endif
    {EINTR, "操作被中断"},
    {EFBIG, "文件过大"},
#ifdef EOVERFLOW
    {EOVERFLOW, "文件过大"},
#endif
    {EAGAIN, "暂时不可用，请稍后再试"},
    {EBADF, "文件句柄无效"},
    {ENXIO, "设备不存在"},
    {ENODEV, "设备不存在"},
#ifdef ETIMEDOUT
    {ETIMEDOUT, "操作超时"},
#endif
#ifdef ENOTSUP
    {ENOTSUP, "文件系统不支持此操作"},
#endif
#ifdef EOPNOTSUPP
    {EOPNOTSUPP, "文件系统不支持此操作"},
#endif
    {ENOSYS, "系统不支持此操作"},
    {EMLINK, "链接数过多"},
#ifdef EILSEQ
    {EILSEQ, "名称含有无效字符"},
#endif
#ifdef ENOLCK
    {ENOLCK, "无法加锁"},
#endif
    {EDEADLK, "无法加锁"},
#ifdef ENOTCONN
    {ENOTCONN, "网络连接已断开"},
#endif
#ifdef EHOSTDOWN
    {EHOSTDOWN, "网络连接已断开"},
#endif
};

// SQLite's primary result codes that end a statement with an error.
const CodeText kSqliteTexts[] = {
    {SQLITE_ERROR, "数据库操作出错"},
    {SQLITE_INTERNAL, "数据库内部错误"},
    {SQLITE_PERM, "没有访问数据库的权限"},
    {SQLITE_ABORT, "数据库操作已中止"},
    {SQLITE_BUSY, "数据库正被其他程序使用"},
    {SQLITE_LOCKED, "数据库已被锁定"},
    {SQLITE_NOMEM, "内存不足"},
    {SQLITE_READONLY, "数据库只读，无法写入"},
    {SQLITE_INTERRUPT, "数据库操作被中断"},
    {SQLITE_IOERR, "数据库文件读写错误"},
    {SQLITE_CORRUPT, "数据库文件已损坏"},
    {SQLITE_NOTFOUND, "数据库内部错误"},
    {SQLITE_FULL, "磁盘空间已满"},
    {SQLITE_CANTOPEN, "无法打开数据库文件"},
    {SQLITE_PROTOCOL, "数据库锁定出错"},
    {SQLITE_SCHEMA, "数据库结构已改变"},
    {SQLITE_TOOBIG, "数据过大"},
    {SQLITE_CONSTRAINT, "数据与数据库约束冲突"},
    {SQLITE_MISMATCH, "数据类型不符"},
    {SQLITE_MISUSE, "数据库使用有误"},
    {SQLITE_NOLFS, "系统不支持大文件"},
    {SQLITE_AUTH, "数据库拒绝访问"},
    {SQLITE_RANGE, "数据库参数超出范围"},
    {SQLITE_NOTADB, "不是有效的数据库文件"},
};

template <size_t N>
const char* look_up(const CodeText (&table)[N], int code) {
  for (const CodeText& entry : table)
    if (entry.code == code) return entry.text;
  return nullptr;
}

}  // namespace

std::string errno_text(int err) {
  if (const char* text = look_up(kErrnoTexts, err)) return text;
  return "系统错误（代码 " + std::to_string(err) + "）";
}

std::string system_code_text(int code) {
  const int err = platform::errno_of_system_error(code);
  return errno_text(err != 0 || code == 0 ? err : code);
}

std::string sqlite_text(int rc) {
  // Extended codes carry their primary code in the low byte; 0 (OK) and
  // negative values are no SQLite error and fall through to the code text.
  // The one extended code that tells more than its primary code: the file
  // the connection writes into is no longer the database's file.
  if (rc == SQLITE_READONLY_DBMOVED) return kDatabaseFileLostText;
  if (rc > 0)
    if (const char* text = look_up(kSqliteTexts, rc & 0xff)) return text;
  return "数据库错误（代码 " + std::to_string(rc) + "）";
}

std::string error_text(const std::exception& e) {
  if (dynamic_cast<const ReasonError*>(&e)) return e.what();
  if (auto* db = dynamic_cast<const DbError*>(&e)) return sqlite_text(db->code());
  if (auto* sys = dynamic_cast<const std::system_error*>(&e)) {
    // Every system error of this program carries an errno value or the
    // system's own code (on POSIX systems an errno value too).
    const std::error_category& cat = sys->code().category();
    if (cat == std::generic_category()) return errno_text(sys->code().value());
    if (cat == std::system_category()) return system_code_text(sys->code().value());
    return kInternalErrorText;
  }
  if (dynamic_cast<const std::bad_alloc*>(&e)) return errno_text(ENOMEM);
  return kInternalErrorText;
}

std::string failure_reason(const std::exception& e) {
  if (!dynamic_cast<const ReasonError*>(&e)) std::fprintf(stderr, "twinsweep: %s\n", e.what());
  return error_text(e);
}

}  // namespace store
