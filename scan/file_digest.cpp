// The SHA-512 digest of one file, read in chunks with its size and time checked.
#include "scan/file_digest.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "platform/unique_fd.h"
#include "store/error_text.h"
#include "store/failed_digest.h"
#include "store/units.h"

namespace scan {

namespace {

struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

void check(int ok, const char* what) {
  if (ok != 1) throw std::runtime_error(what);
}

// The chunk buffer of one thread, mapped on its own rather than taken from
// the allocator: it goes back to the system when its thread ends (an
// allocator's arena would keep the workers' megabytes for the rest of the
// program), and only the pages a read has filled take memory.
class ChunkBuffer {
 public:
  ChunkBuffer()
      : data_(static_cast<unsigned char*>(
            mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
    if (data_ == MAP_FAILED) throw std::bad_alloc();
  }
  ~ChunkBuffer() { munmap(data_, kSize); }
  ChunkBuffer(const ChunkBuffer&) = delete;
  ChunkBuffer& operator=(const ChunkBuffer&) = delete;
  unsigned char* data() { return data_; }
  size_t size() const { return kSize; }

 private:
  static constexpr size_t kSize = static_cast<size_t>(store::kOneMB);
  unsigned char* data_;
};

bool same_size_and_time(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

FileDigest digest_of(const std::string& filename, const std::atomic<bool>* cancel) {
  // The type is known before any open: opening a FIFO releases a writer
  // blocked on it, and opening a device can act on the device.
  struct stat seen {};
  if (lstat(filename.c_str(), &seen) != 0) throw std::system_error(errno, std::generic_category(), "lstat " + filename);
  if (!S_ISREG(seen.st_mode)) throw store::ReasonError(store::kNotRegularFileText);
  // Belt and braces for an entry swapped after the check: no link is
  // followed, nothing blocks, and the open file must be the checked one.
  platform::UniqueFd file(open(filename.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
  if (!file) throw std::system_error(errno, std::generic_category(), "open " + filename);
  struct stat st {};
  if (fstat(file.get(), &st) != 0) throw std::system_error(errno, std::generic_category(), "fstat " + filename);
  if (!S_ISREG(st.st_mode) || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino)
    throw store::ReasonError(store::kReplacedText);
  posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx) throw std::runtime_error("EVP_MD_CTX_new");
  check(EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr), "EVP_DigestInit_ex");

  // One buffer per thread for the whole run: memory per file is the chunk,
  // whatever the file's size.
  static thread_local ChunkBuffer buffer;
  // The chunk reader: the next kOneMB bytes (fewer at the end), none at the end.
  auto read_chunk = [&file]() -> size_t {
    size_t got = 0;
    while (got < buffer.size()) {
      ssize_t n = read(file.get(), buffer.data() + got, buffer.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw std::system_error(errno, std::generic_category(), "read");
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    return got;
  };
  // A huge file read through would push everything else out of the page
  // cache: the folders of the tree and the database's log, which the window
  // then reads back from the disk while a checkpoint syncs. Its pages are
  // let go as they are hashed.
  constexpr off_t kKeepCached = off_t{256} << 20;
  const bool let_go = st.st_size > kKeepCached;
  off_t offset = 0;
  for (size_t n = read_chunk(); n > 0; n = read_chunk()) {
    if (cancel && *cancel) throw std::runtime_error("cancelled");
    check(EVP_DigestUpdate(ctx.get(), buffer.data(), n), "EVP_DigestUpdate");
    if (let_go) posix_fadvise(file.get(), offset, static_cast<off_t>(n), POSIX_FADV_DONTNEED);
    offset += static_cast<off_t>(n);
  }

  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  check(EVP_DigestFinal_ex(ctx.get(), md, &len), "EVP_DigestFinal_ex");
  static const char hex[] = "0123456789abcdef";
  std::string out(len * 2, '0');
  for (unsigned int i = 0; i < len; ++i) {
    out[2 * i] = hex[md[i] >> 4];
    out[2 * i + 1] = hex[md[i] & 15];
  }
  // A file written while it was read has no one content to name.
  struct stat after {};
  if (fstat(file.get(), &after) != 0) throw std::system_error(errno, std::generic_category(), "fstat " + filename);
  FileDigest result;
  result.size = static_cast<int64_t>(after.st_size);
  result.mtime = after.st_mtim;
  if (!same_size_and_time(st, after)) result.changed = true;
  else result.digest = std::move(out);
  return result;
}

}  // namespace

FileDigest hash_file(const std::string& filename, const std::atomic<bool>* cancel) {
  try {
    return digest_of(filename, cancel);
  } catch (const std::exception& e) {
    FileDigest failed;
    failed.digest = store::kFailedDigest;
    failed.failed = true;
    failed.reason = store::failure_reason(e);
    return failed;
  }
}

}  // namespace scan
