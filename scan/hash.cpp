// File digests (stage 3).
#include "scan/hash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "scan/digest_workers.h"
#include "scan/scan_state.h"
#include "store/db.h"
#include "store/format.h"
#include "store/reporter.h"
#include "store/subtree.h"
#include "store/units.h"

namespace {

struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// Closes the file on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

void check(int ok, const char* what) {
  if (ok != 1) throw std::runtime_error(what);
}

std::string digest_of(const std::string& filename) {
  // O_NONBLOCK keeps a FIFO from blocking the open; only regular files are
  // read, since a FIFO or a device could block or never end.
  Fd file{open(filename.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (file.fd < 0) throw std::system_error(errno, std::generic_category(), "open " + filename);
  struct stat st {};
  if (fstat(file.fd, &st) != 0) throw std::system_error(errno, std::generic_category(), "fstat " + filename);
  if (!S_ISREG(st.st_mode)) throw std::runtime_error("not a regular file: " + filename);
  posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx) throw std::runtime_error("EVP_MD_CTX_new");
  check(EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr), "EVP_DigestInit_ex");

  // One buffer per thread for the whole run: memory per file is the chunk,
  // whatever the file's size.
  thread_local std::vector<unsigned char> buffer(OneMB);
  // The chunk reader: the next OneMB bytes (fewer at the end), none at the end.
  auto read_chunk = [&file]() -> size_t {
    size_t got = 0;
    while (got < buffer.size()) {
      ssize_t n = read(file.fd, buffer.data() + got, buffer.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw std::system_error(errno, std::generic_category(), "read");
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    return got;
  };
  for (size_t n = read_chunk(); n > 0; n = read_chunk())
    check(EVP_DigestUpdate(ctx.get(), buffer.data(), n), "EVP_DigestUpdate");

  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  check(EVP_DigestFinal_ex(ctx.get(), md, &len), "EVP_DigestFinal_ex");
  static const char hex[] = "0123456789abcdef";
  std::string out(len * 2, '0');
  for (unsigned int i = 0; i < len; ++i) {
    out[2 * i] = hex[md[i] >> 4];
    out[2 * i + 1] = hex[md[i] & 15];
  }
  return out;
}

}  // namespace

FileDigest file_digest(const std::string& filename) {
  try {
    return {digest_of(filename), false};
  } catch (const std::exception&) {
    return {std::string(), true};
  }
}

// The stored value of a digest; a failure is logged and stored as "error".
static std::string stored_digest(Reporter& reporter, const std::string& filename, FileDigest d) {
  if (!d.failed) return std::move(d.digest);
  reporter.log("生成校验码", "失败", platform::escape_invalid_utf8(platform::real_path(filename)));
  return "error";
}

std::string Fn_HashCheckSum(Reporter& reporter, const std::string& filename) {
  return stored_digest(reporter, filename, file_digest(filename));
}

void Fn_HashCheckSum_Dir(Db& db, Reporter& reporter, const std::string& current_scan) {
  const std::string& msg = scan_state.status_msg;
  reporter.status(msg);
  db.fit_cache();

  const Rows rows = db.query("select filename from target_file where (hashchecksum is null or hashchecksum = 'error') and " +
                                 subtree_sql("pathname"),
                             subtree_params(current_scan));
  const auto rowslen = static_cast<int64_t>(rows.size());
  if (rowslen == 0) {
    reporter.status(msg + "没有文件需要校验");
    return;
  }
  std::vector<std::string> filenames;
  filenames.reserve(rows.size());
  for (const Row& row : rows) filenames.push_back(as_text(row[0]));

  // Between two texts the window is kept alive at least this often, also
  // while one large file is read.
  using clock = std::chrono::steady_clock;
  constexpr auto kAlive = std::chrono::milliseconds(50);
  auto last_alive = clock::now();
  auto keep_alive = [&] {
    reporter.keep_alive();
    last_alive = clock::now();
  };

  DigestWorkers workers(filenames);
  int64_t updatehashchecksumcounter = 1;
  for (const std::string& filename : filenames) {
    FileDigest result = workers.next(keep_alive, kAlive);
    const std::string digest = stored_digest(reporter, filename, std::move(result));
    db.execute("update target_file set hashchecksum = ? where filename = ?", {digest, filename});
    if (clock::now() - last_alive >= kAlive) keep_alive();
    if (updatehashchecksumcounter % 100 == 0) {
      reporter.status(msg + "3/4 生成校验码，已校验" + Fn_FormatComma(Value(updatehashchecksumcounter)) + "个文件，共" +
                      Fn_FormatComma(Value(rowslen)) + "，已完成" +
                      std::to_string(updatehashchecksumcounter * 100 / rowslen) + "% ...");
      last_alive = clock::now();
      db.commit();
    }
    ++updatehashchecksumcounter;
  }
  db.commit();
  const int64_t n = updatehashchecksumcounter - 1;
  reporter.status(msg + "3/4 校验完成" + Fn_FormatComma(Value(n)) + "个文件，共" + Fn_FormatComma(Value(rowslen)) +
                  "，已完成" + std::to_string(n * 100 / rowslen) + "%");
}
