// The one-writer rule between processes: a lock file in the data folder,
// locked (exclusive, never waiting) for the length of a writing
// operation, with the operation's name written into it so that a second
// window can say what it waits for. Reading needs no lock.
#pragma once

#include <optional>
#include <string>

#include "platform/lock_file.h"

namespace store {

// The lock file of this process's data folder; "" (the start) means no
// lock between processes, only the one inside the process.
void set_writer_lock_file(const std::string& path);
const std::string& writer_lock_file();

class WriterLockFile {
 public:
  // Takes the lock for the named operation when no other process holds
  // it. A lock file that cannot be opened at all (no data folder) takes
  // nothing and refuses nothing: the database then refuses the writes.
  explicit WriterLockFile(const std::string& operation);
  WriterLockFile(const WriterLockFile&) = delete;
  WriterLockFile& operator=(const WriterLockFile&) = delete;

  bool acquired() const { return acquired_; }
  // When refused: the operation the holding process wrote, "" when unknown.
  const std::string& other_holder() const { return other_; }

 private:
  std::optional<platform::LockFile> lock_;
  bool acquired_ = false;
  std::string other_;
};

}  // namespace store
