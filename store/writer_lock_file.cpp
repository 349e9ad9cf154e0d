// Inter-process writer lock on a file of the data folder.
#include "store/writer_lock_file.h"

namespace store {

static std::string g_lock_file;

void set_writer_lock_file(const std::string& path) { g_lock_file = path; }
const std::string& writer_lock_file() { return g_lock_file; }

WriterLockFile::WriterLockFile(const std::string& operation) {
  if (g_lock_file.empty()) {
    acquired_ = true;
    return;
  }
  // The name is a courtesy for the refusal text; failing to write it
  // changes nothing about the lock.
  lock_.emplace(g_lock_file, operation);
  switch (lock_->state()) {
    case platform::LockFile::State::held:
    case platform::LockFile::State::unavailable: acquired_ = true; break;
    case platform::LockFile::State::held_elsewhere:
      other_ = lock_->holder_label();
      lock_.reset();
      break;
  }
}

}  // namespace store
