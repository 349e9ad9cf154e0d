// File digests (stage 3).
#include "scan/hash.h"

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
#include "scan/digest_workers.h"
#include "scan/scan_dir.h"
#include "store/db.h"
#include "store/error_text.h"
#include "store/format.h"
#include "store/index_pause.h"
#include "store/reporter.h"
#include "store/subtree.h"
#include "store/units.h"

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
  static constexpr size_t kSize = static_cast<size_t>(OneMB);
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
  if (!S_ISREG(seen.st_mode)) throw ReasonError(Error_Text_Not_Regular_File);
  // Belt and braces for an entry swapped after the check: no link is
  // followed, nothing blocks, and the open file must be the checked one.
  platform::UniqueFd file(open(filename.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
  if (!file) throw std::system_error(errno, std::generic_category(), "open " + filename);
  struct stat st {};
  if (fstat(file.get(), &st) != 0) throw std::system_error(errno, std::generic_category(), "fstat " + filename);
  if (!S_ISREG(st.st_mode) || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino)
    throw ReasonError(Error_Text_Replaced);
  posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx) throw std::runtime_error("EVP_MD_CTX_new");
  check(EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr), "EVP_DigestInit_ex");

  // One buffer per thread for the whole run: memory per file is the chunk,
  // whatever the file's size.
  static thread_local ChunkBuffer buffer;
  // The chunk reader: the next OneMB bytes (fewer at the end), none at the end.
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

// The digests of the files since the last commit point, written together
// at the next one: one statement for up to a hundred rows, with the end
// state of one "update target_file set hashchecksum = ? where filename = ?"
// per file (every candidate name is a distinct key). Each row is found by
// the rowid the candidate query gave it, which spares a search of the file
// name index ("+" keeps the planner on the rowid), and its name is checked
// as well.
class DigestWrites {
 public:
  explicit DigestWrites(Db& db) : db_(db) {}
  void add(int64_t rowid, const std::string& filename, std::string digest) {
    params_.emplace_back(std::move(digest));
    params_.emplace_back(rowid);
    params_.emplace_back(filename);
  }
  void flush() {
    if (params_.empty()) return;
    const std::string sql = "update target_file set hashchecksum = v.column1 from (values " +
                            sql_value_rows(params_.size() / 3, 3) +
                            ") v where target_file.rowid = v.column2 and +target_file.filename = v.column3";
    db_.execute(sql, params_);
    params_.clear();
  }

 private:
  Db& db_;
  Row params_;
};

}  // namespace

FileDigest Fn_HashCheckSum_File(const std::string& filename, const std::atomic<bool>* cancel) {
  try {
    return digest_of(filename, cancel);
  } catch (const std::exception& e) {
    FileDigest failed;
    failed.digest = "error";
    failed.failed = true;
    failed.reason = failure_reason(e);
    return failed;
  }
}

// The stored value of a digest: a failure is logged and stored as "error";
// a file that changed while it was read gives "" (nothing to store).
static std::string stored_digest(Reporter& reporter, const std::string& filename, FileDigest d) {
  if (d.failed)
    reporter.log("生成校验码", "失败",
                 log_subject(platform::escape_invalid_utf8(platform::real_path(filename)), d.reason));
  return std::move(d.digest);
}

std::string Fn_HashCheckSum(Reporter& reporter, const std::string& filename) {
  return stored_digest(reporter, filename, Fn_HashCheckSum_File(filename));
}

void Fn_HashCheckSum_Dir(Db& db, Reporter& reporter, const std::string& current_scan) {
  const std::string msg = Fn_Scan_Status_Msg(current_scan);
  reporter.status(msg);
  const SmallCache small_cache(db);

  std::vector<std::string> filenames;
  std::vector<int64_t> rowids;
  db.query_each("select filename, rowid from target_file where (hashchecksum is null or hashchecksum = 'error') and " +
                    subtree_sql("pathname"),
                subtree_params(current_scan), [&filenames, &rowids](Row& row) {
                  if (auto* name = std::get_if<std::string>(&row[0])) filenames.push_back(std::move(*name));
                  else filenames.push_back(as_text(row[0]));
                  rowids.push_back(as_int(row[1]));
                });
  const auto rowslen = static_cast<int64_t>(filenames.size());
  if (rowslen == 0) {
    reporter.status(msg + "没有文件需要校验");
    return;
  }

  // Between two texts the window is kept alive at least this often, also
  // while one large file is read.
  using clock = std::chrono::steady_clock;
  constexpr auto kAlive = std::chrono::milliseconds(50);
  auto last_alive = clock::now();
  auto keep_alive = [&] {
    reporter.keep_alive();
    last_alive = clock::now();
  };

  // Many new digests: the digest index is dropped for the stage and built
  // once at its end, which costs one sort instead of a random insert per
  // file. Start-up recreates an index that a killed scan left missing.
  IndexPause index_pause(db, {"hashchecksum_idx"});
  index_pause.pause_if_worth(rowslen);

  int64_t updatehashchecksumcounter = 1;
  {
    DigestWorkers workers(filenames);
    DigestWrites writes(db);
    for (size_t i = 0; i < filenames.size(); ++i) {
      const std::string& filename = filenames[i];
      FileDigest result = workers.next(keep_alive, kAlive);
      std::string digest = stored_digest(reporter, filename, std::move(result));
      // A file that changed while it was read keeps no digest and is hashed
      // again by the next scan.
      if (!digest.empty()) writes.add(rowids[i], filename, std::move(digest));
      if (clock::now() - last_alive >= kAlive) keep_alive();
      if (updatehashchecksumcounter % 100 == 0) {
        writes.flush();
        reporter.status(msg + "3/4 生成校验码，已校验" + Fn_FormatComma(Value(updatehashchecksumcounter)) + "个文件，共" +
                        Fn_FormatComma(Value(rowslen)) + "，已完成" +
                        std::to_string(updatehashchecksumcounter * 100 / rowslen) + "% ...");
        last_alive = clock::now();
        db.commit();
      }
      ++updatehashchecksumcounter;
    }
    writes.flush();
    db.commit();
  }
  // The names go before the index is built: the build's sort needs memory
  // of its own.
  std::vector<std::string>().swap(filenames);
  std::vector<int64_t>().swap(rowids);
  index_pause.restore();
  const int64_t n = updatehashchecksumcounter - 1;
  reporter.status(msg + "3/4 校验完成" + Fn_FormatComma(Value(n)) + "个文件，共" + Fn_FormatComma(Value(rowslen)) +
                  "，已完成" + std::to_string(n * 100 / rowslen) + "%");
}
