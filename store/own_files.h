// The program's own files: the database file of the connection with its
// -wal and -shm files, and the writer lock file. Nothing but SQLite and the
// lock may open them: on POSIX systems closing any other descriptor of a
// file drops every lock the process holds on it, so a scan that read the
// database as one of its files would let a second window take the database
// for unused and delete its live log. They are known by identity (device
// and inode), so that no second path to them (a link, another name, a bind
// mount) brings them in.
#pragma once

#include <string>
#include <vector>

#include "platform/file_id.h"

namespace store {

class Db;

class OwnFiles {
 public:
  OwnFiles() = default;
  // The identities of the files at `paths` as they are now; a path that
  // names nothing is left out.
  explicit OwnFiles(const std::vector<std::string>& paths);
  // The files of db's connection, and this process's writer lock file when
  // one is set.
  static OwnFiles of(const Db& db);

  bool contains(const platform::FileId& id) const;

 private:
  std::vector<platform::FileId> ids_;  // a handful: a scan asks once per file
};

}  // namespace store
