// Inter-process writer lock on a file of the data folder.
#include "store/writer_lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace store {

static std::string g_lock_file;

void set_writer_lock_file(const std::string& path) { g_lock_file = path; }
const std::string& writer_lock_file() { return g_lock_file; }

WriterLockFile::WriterLockFile(const std::string& operation) {
  if (g_lock_file.empty()) {
    acquired_ = true;
    return;
  }
  fd_ = platform::UniqueFd(::open(g_lock_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!fd_) {
    acquired_ = true;
    return;
  }
  int rc;
  do rc = ::flock(fd_.get(), LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    char buf[256];
    const ssize_t n = ::pread(fd_.get(), buf, sizeof buf, 0);
    if (n > 0) other_.assign(buf, static_cast<size_t>(n));
    fd_.reset();
    return;
  }
  acquired_ = true;
  // The name is a courtesy for the refusal text; failing to write it
  // changes nothing about the lock.
  if (::ftruncate(fd_.get(), 0) == 0) (void)!::pwrite(fd_.get(), operation.data(), operation.size(), 0);
}

}  // namespace store
