// No-replace moves: renameat2(RENAME_NOREPLACE), else an exclusive copy.
#include "cleanup/file_move.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

bool fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  errno = err;
  return false;
}

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Closes now and reports the result (a delayed write error shows here).
  int close_now() {
    int rc = ::close(fd);
    fd = -1;
    return rc;
  }
};

bool write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Flushes the folder entry of a new file; some file systems refuse fsync on
// a folder, which leaves the file itself flushed all the same.
void sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Copies src into dst, which must not exist; then removes src.
bool copy_then_remove(const std::string& src, const std::string& dst, std::string* error) {
  Fd in(::open(src.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (in.fd < 0) return fail(error, "open " + src, errno);
  struct stat st{};
  if (::fstat(in.fd, &st) != 0) return fail(error, "stat " + src, errno);
  if (!S_ISREG(st.st_mode)) return fail(error, src + " is not a regular file", EINVAL);

  // O_EXCL: the target is created by this call or not at all, so a name
  // that appeared since the check is never replaced (a link there counts).
  Fd out(::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.fd < 0) return fail(error, "create " + dst, errno);

  // From here on the target is ours: every failure removes it again.
  auto undo = [&](const std::string& what, int err) {
    if (out.fd >= 0) out.close_now();
    ::unlink(dst.c_str());
    return fail(error, what, err);
  };

  std::vector<char> buf(1 << 20);
  for (;;) {
    ssize_t r = ::read(in.fd, buf.data(), buf.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      return undo("read " + src, errno);
    }
    if (r == 0) break;
    if (!write_all(out.fd, buf.data(), static_cast<size_t>(r))) return undo("write " + dst, errno);
  }
  if (::fchmod(out.fd, st.st_mode & 07777) != 0) return undo("chmod " + dst, errno);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (::futimens(out.fd, times) != 0) return undo("set times of " + dst, errno);
  if (::fsync(out.fd) != 0) return undo("fsync " + dst, errno);
  if (out.close_now() != 0) return undo("close " + dst, errno);
  sync_folder(platform::dir_name(dst));

  if (::unlink(src.c_str()) != 0) return undo("remove " + src, errno);
  return true;
}

}  // namespace

bool move_no_replace(const std::string& src, const std::string& dst, std::string* error) {
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return true;
  const int err = errno;
  // Across file systems, or where the file system does not know the flag,
  // the exclusive copy keeps the same promise.
  if (err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) return copy_then_remove(src, dst, error);
  return fail(error, "rename " + src + " to " + dst, err);
}

bool archive_move(const std::string& src, const std::string& purge_dir, std::string* error) {
  struct stat st{};
  if (::stat(purge_dir.c_str(), &st) != 0) return fail(error, "archive folder " + purge_dir, errno);
  if (!S_ISDIR(st.st_mode)) return fail(error, purge_dir + " is not a folder", ENOTDIR);
  if (::lstat(src.c_str(), &st) != 0) return fail(error, "stat " + src, errno);
  if (!S_ISREG(st.st_mode)) return fail(error, src + " is not a regular file", EINVAL);
  const std::string dst = platform::join(purge_dir, platform::base_name(src));
  if (::lstat(dst.c_str(), &st) == 0) return fail(error, dst + " exists", EEXIST);
  return move_no_replace(src, dst, error);
}
