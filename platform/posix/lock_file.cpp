// Lock files through flock: exclusive, never waiting, released by the
// system when the descriptor closes or the process dies.
#include "platform/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

LockFile::LockFile(const std::string& path, const std::string& label) {
  file_ = FileHandle(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!file_) return;
  int rc;
  do rc = ::flock(file_.native(), LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    char buf[256];
    const ssize_t n = ::pread(file_.native(), buf, sizeof buf, 0);
    if (n > 0) holder_.assign(buf, static_cast<size_t>(n));
    file_.reset();
    state_ = State::held_elsewhere;
    return;
  }
  state_ = State::held;
  if (::ftruncate(file_.native(), 0) == 0) (void)!::pwrite(file_.native(), label.data(), label.size(), 0);
}

}  // namespace platform
