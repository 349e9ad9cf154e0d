// What keeps the database from being written, when it is something the user
// can put right: permissions, a read-only file system or a full disk. Start-up
// names it instead of calling a sound database broken.
#pragma once

#include <string>

namespace store {

enum class WriteBlocker { none, permission, read_only_file_system, disk_full };

// The blocker behind a failure to open or write the database file at `path`:
// `code` is SQLite's result code (SQLITE_READONLY for a connection that
// SQLite could open for reading only), `system_errno` the errno value of
// SQLite's last failed call (sqlite3_system_errno, through
// platform::errno_of_system_error), 0 when not known. none when neither SQLite nor the
// file system points to one of the three.
WriteBlocker database_write_blocker(const std::string& path, int code, int system_errno);

class Db;
class DbError;

// The blocker behind a failed statement of the connection, with the system
// error SQLite kept for it.
WriteBlocker database_write_blocker(Db& db, const DbError& e);

// Why SQLite could open the connection's file for reading only
// (Db::read_only): a read-only file system or permissions.
WriteBlocker read_only_cause(Db& db);

// SQLite found the file not to be a database, or its content damaged
// (SQLITE_NOTADB, SQLITE_CORRUPT): only then can deleting it help.
bool is_damaged_database(const DbError& e);

}  // namespace store
