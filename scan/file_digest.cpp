// The SHA-512 digest of one file, read in chunks with its size and time checked.
#include "scan/file_digest.h"

#include <openssl/evp.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/file_access.h"
#include "platform/file_io.h"
#include "platform/page_buffer.h"
#include "scan/folder_cursor.h"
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

// The bytes read and hashed at a time.
constexpr size_t kChunkSize = static_cast<size_t>(store::kOneMB);

bool same_size_and_time(const platform::FileStatus& a, const platform::FileStatus& b) {
  return a.size == b.size && a.mtime == b.mtime;
}

FileDigest digest_of(const std::string& filename, const std::atomic<bool>* cancel, FolderCursor* folders) {
  size_t name_at = 0;
  const platform::FileHandle* folder = folders ? folders->folder_of(filename, name_at) : nullptr;
  const char* name = filename.c_str() + name_at;
  // The type is known before any open: opening a FIFO releases a writer
  // blocked on it, and opening a device can act on the device.
  platform::FileStatus seen;
  if (!(folder ? platform::status_in(*folder, name, platform::Links::no_follow, seen)
               : platform::status_of_path(filename, platform::Links::no_follow, seen)))
    throw std::system_error(errno, std::generic_category(), "lstat " + filename);
  if (!seen.is_regular()) throw store::ReasonError(store::kNotRegularFileText);
  // Belt and braces for an entry swapped after the check: no link is
  // followed, nothing blocks, and the open file must be the checked one.
  const platform::FileHandle file =
      folder ? platform::open_for_reading_in(*folder, name) : platform::open_for_reading_no_follow(filename);
  if (!file) throw std::system_error(errno, std::generic_category(), "open " + filename);
  platform::FileStatus st;
  if (!platform::status_of(file, st)) throw std::system_error(errno, std::generic_category(), "fstat " + filename);
  if (!st.is_regular() || !platform::same_file(st, seen)) throw store::ReasonError(store::kReplacedText);
  platform::advise_sequential(file);

  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx) throw std::runtime_error("EVP_MD_CTX_new");
  check(EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr), "EVP_DigestInit_ex");

  // One buffer per thread for the whole run: memory per file is the chunk,
  // whatever the file's size. Its pages come from the system, not the
  // allocator, so they go back when the thread ends (an allocator's arena
  // would keep the workers' megabytes for the rest of the program).
  // With mingw-w64 a thread_local object that has a destructor crashes the
  // thread's exit (winpthreads runs the destructor after the emulated TLS
  // storage is gone), so the Windows build takes the pages per file; only
  // the pages a file fills are ever touched.
#ifdef _WIN32
  platform::PageBuffer file_buffer(kChunkSize);
  platform::PageBuffer& buffer = file_buffer;
#else
  static thread_local platform::PageBuffer thread_buffer(kChunkSize);
  platform::PageBuffer& buffer = thread_buffer;
#endif
  // The chunk reader: the next kOneMB bytes (fewer at the end), none at the end.
  auto read_chunk = [&file, &buffer]() -> size_t {
    const size_t got = platform::read_full(file, reinterpret_cast<char*>(buffer.data()), buffer.size());
    if (got == static_cast<size_t>(-1)) throw std::system_error(errno, std::generic_category(), "read");
    return got;
  };
  // A huge file read through would push everything else out of the page
  // cache: the folders of the tree and the database's log, which the window
  // then reads back from the disk while a checkpoint syncs. Its pages are
  // let go as they are hashed.
  constexpr int64_t kKeepCached = int64_t{256} << 20;
  const bool let_go = st.size > kKeepCached;
  int64_t offset = 0;
  for (size_t n = read_chunk(); n > 0; n = read_chunk()) {
    if (cancel && *cancel) throw std::runtime_error("cancelled");
    check(EVP_DigestUpdate(ctx.get(), buffer.data(), n), "EVP_DigestUpdate");
    if (let_go) platform::drop_cached(file, offset, static_cast<int64_t>(n));
    offset += static_cast<int64_t>(n);
  }

  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  check(EVP_DigestFinal_ex(ctx.get(), md, &len), "EVP_DigestFinal_ex");
  static const char hex[] = "0123456789abcdef";
  std::string out(std::size_t{len} * 2, '0');
  for (std::size_t i = 0; i < len; ++i) {
    out[2 * i] = hex[md[i] >> 4];
    out[2 * i + 1] = hex[md[i] & 15];
  }
  // A file written while it was read has no one content to name.
  platform::FileStatus after;
  if (!platform::status_of(file, after)) throw std::system_error(errno, std::generic_category(), "fstat " + filename);
  FileDigest result;
  result.size = after.size;
  result.mtime = after.mtime;
  if (!same_size_and_time(st, after)) result.changed = true;
  else result.digest = std::move(out);
  return result;
}

}  // namespace

FileDigest hash_file(const std::string& filename, const std::atomic<bool>* cancel, FolderCursor* folders) {
  try {
    return digest_of(filename, cancel, folders);
  } catch (const std::exception& e) {
    FileDigest failed;
    failed.digest = store::kFailedDigest;
    failed.failed = true;
    failed.reason = store::failure_reason(e);
    return failed;
  }
}

}  // namespace scan
