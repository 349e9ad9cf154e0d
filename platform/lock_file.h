// A lock file between processes: opened (created when missing, never
// through a link) and locked exclusively without waiting. The lock lasts
// as long as the object and goes with the process when it dies. The file
// holds a short label its holder wrote, so that a process refused the lock
// can say who holds it.
#pragma once

#include <string>

#include "platform/file_handle.h"

namespace platform {

class LockFile {
 public:
  enum class State {
    held,            // this object holds the lock
    held_elsewhere,  // another holder has it
    unavailable,     // the file cannot be opened (no folder, no permission)
  };

  // Tries the lock once. When it is taken, `label` replaces the file's
  // content (failing to write it changes nothing about the lock); when it
  // is refused, the other holder's label is read.
  LockFile(const std::string& path, const std::string& label);
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  State state() const { return state_; }
  // When held elsewhere: the label of the holder, "" when unknown.
  const std::string& holder_label() const { return holder_; }

 private:
  FileHandle file_;
  State state_ = State::unavailable;
  std::string holder_;
};

}  // namespace platform
