// Whole reads and writes on file descriptors and paths, and read-ahead hints.
#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

// Moves whole buffers through descriptors, resuming after short transfers and EINTR, and gives the
// kernel hints about caching and write-back. Reads go on from the file's current offset, so a
// second pass needs seek_to_start first. Failed hints are ignored.
size_t read_full(const FileHandle& file, char* p, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(file.native(), p + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      // This is the largest size_t, so a caller must test for it before comparing the count with
      // n.
      return static_cast<size_t>(-1);
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

bool seek_to_start(const FileHandle& file) { return ::lseek(file.native(), 0, SEEK_SET) >= 0; }

void advise_sequential(const FileHandle& file) { ::posix_fadvise(file.native(), 0, 0, POSIX_FADV_SEQUENTIAL); }

void drop_cached(const FileHandle& file, int64_t offset, int64_t length) {
  ::posix_fadvise(file.native(), static_cast<off_t>(offset), static_cast<off_t>(length), POSIX_FADV_DONTNEED);
}

// O_TRUNC empties an existing file before the first write, so a later failure leaves it cut short,
// without its old bytes.
bool write_file(const std::string& path, const std::string& bytes) {
  FileHandle fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.native(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return fd.close_now();
}

bool make_dir(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

// Finds a descriptor this process already holds for the path, by device and inode, and starts
// write-back without waiting for it to finish.
void start_writeback_of_open_file(const std::string& path) {
#ifdef __linux__
  struct stat want {};
  if (::stat(path.c_str(), &want) != 0) return;
  DIR* fds = ::opendir("/proc/self/fd");
  if (!fds) return;
  while (const dirent* e = ::readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(e->d_name, &end, 10);
    // Skips "." and "..", where strtol reads no digits, and the descriptor of this listing itself.
    if (end == e->d_name || *end != '\0' || fd == ::dirfd(fds)) continue;
    struct stat st {};
    if (::fstat(static_cast<int>(fd), &st) != 0 || st.st_dev != want.st_dev || st.st_ino != want.st_ino) continue;
    // A descriptor that another thread closed and reused meanwhile gets a
    // write-back it did not ask for, which does no harm.
    ::sync_file_range(static_cast<int>(fd), 0, 0, SYNC_FILE_RANGE_WRITE);
    break;
  }
  ::closedir(fds);
#else
  (void)path;
#endif
}

}  // namespace platform
