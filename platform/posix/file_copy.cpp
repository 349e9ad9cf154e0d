// Copies linked to their final name only once complete and flushed.
#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/copy_steps.h"
#include "platform/posix/stat_convert.h"

namespace platform {

namespace {

using copy_steps::fail;
using copy_steps::hidden_name;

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

// Content, permission bits and times into `out`, flushed.
bool fill(int in, const FileStatus& st, int out) {
  std::vector<char> buf(1 << 20);
  if (::lseek(in, 0, SEEK_SET) < 0) return fail("seek", errno);
  for (;;) {
    ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      return fail("read", errno);
    }
    if (r == 0) break;
    if (!write_all(out, buf.data(), static_cast<size_t>(r))) return fail("write", errno);
  }
  if (::fchmod(out, static_cast<mode_t>(st.permissions)) != 0) return fail("chmod", errno);
  const struct timespec times[2] = {posix::timespec_of(st.atime), posix::timespec_of(st.mtime)};
  if (::futimens(out, times) != 0) return fail("set times", errno);
  if (::fsync(out) != 0) return fail("fsync", errno);
  return true;
}

// Links an unnamed file to `name`; linkat never replaces an existing name.
bool link_unnamed(int fd, int dir, const std::string& name) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // Without /proc: the same through the descriptor (needs the capability
  // to open files by handle).
  return ::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0;
}

void sync_folder_fd(int dir) {
  FileHandle fd(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) (void)::fsync(fd.native());
}

// The fallback: a hidden name created exclusively, filled, then given its
// final name by a link (or a no-replace rename) and the hidden name removed.
bool copy_via_hidden_name(int src, const FileStatus& st, int dir, const std::string& name) {
  std::string tmp;
  FileHandle out;
  for (int tries = 0; tries < 16 && !out; ++tries) {
    tmp = hidden_name();
    out = FileHandle(::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out && errno != EEXIST) return fail("create " + tmp, errno);
  }
  if (!out) return fail("create " + tmp, EEXIST);
  auto undo = [&](const std::string& what, int err) {
    out.reset();
    ::unlinkat(dir, tmp.c_str(), 0);
    return fail(what, err);
  };
  if (!fill(src, st, out.native())) {
    const int err = errno;
    out.reset();
    ::unlinkat(dir, tmp.c_str(), 0);
    errno = err;
    return false;
  }
  if (!out.close_now()) return undo("close " + tmp, errno);
  if (::linkat(dir, tmp.c_str(), dir, name.c_str(), 0) == 0) {
    ::unlinkat(dir, tmp.c_str(), 0);
    sync_folder_fd(dir);
    return true;
  }
  int err = errno;
  // File systems without hard links may still rename without replacing.
  if (err == EPERM || err == EOPNOTSUPP || err == ENOSYS) {
    if (::renameat2(dir, tmp.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) {
      sync_folder_fd(dir);
      return true;
    }
    err = errno;
  }
  return undo("link " + name, err);
}

}  // namespace

void sync_folder(const FileHandle& dir) { sync_folder_fd(dir.native()); }

bool copy_to_new_name(const FileHandle& src_file, const FileStatus& st, const FileHandle& dir_handle,
                      const std::string& name) {
  const int src = src_file.native();
  const int dir = dir_handle.native();
  FileHandle out(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (!out) {
    // No unnamed files on this file system (or an old kernel).
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT)
      return copy_via_hidden_name(src, st, dir, name);
    return fail("create a file in the target folder", errno);
  }
  // An unnamed file that is never linked vanishes with its descriptor.
  if (!fill(src, st, out.native())) return false;
  if (!link_unnamed(out.native(), dir, name)) return fail("link " + name, errno);
  if (!out.close_now()) {
    const int err = errno;
    ::unlinkat(dir, name.c_str(), 0);
    return fail("close " + name, err);
  }
  sync_folder_fd(dir);
  return true;
}

}  // namespace platform
