// File digests (stage 3).
#include "scan/hash.h"

#include <cerrno>
#include <chrono>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "scan/digest_workers.h"
#include "scan/file_digest.h"
#include "scan/scan_dir.h"
#include "store/db.h"
#include "store/error_text.h"
#include "store/format.h"
#include "store/index_pause.h"
#include "store/reporter.h"
#include "store/subtree.h"

namespace scan {

namespace {

// The digests of the files since the last commit point, written together
// at the next one: one statement for up to a hundred rows, with the end
// state of one "update target_file set hashchecksum = ? where filename = ?"
// per file (every candidate name is a distinct key). Each row is found by
// the rowid the candidate query gave it, which spares a search of the file
// name index ("+" keeps the planner on the rowid), and its name is checked
// as well.
class DigestWrites {
 public:
  explicit DigestWrites(store::Db& db) : db_(db) {}
  void add(int64_t rowid, const std::string& filename, std::string digest) {
    params_.emplace_back(std::move(digest));
    params_.emplace_back(rowid);
    params_.emplace_back(filename);
  }
  void flush() {
    if (params_.empty()) return;
    const std::string sql = "update target_file set hashchecksum = v.column1 from (values " +
                            store::sql_value_rows(params_.size() / 3, 3) +
                            ") v where target_file.rowid = v.column2 and +target_file.filename = v.column3";
    db_.execute(sql, params_);
    params_.clear();
  }

 private:
  store::Db& db_;
  store::Row params_;
};

}  // namespace

// The stored value of a digest: a failure is logged and stored as store::kFailedDigest;
// a file that changed while it was read gives "" (nothing to store).
static std::string stored_digest(store::Reporter& reporter, const std::string& filename, FileDigest d) {
  if (d.failed)
    reporter.log("生成校验码", "失败",
                 store::log_subject(platform::escape_invalid_utf8(platform::real_path(filename)), d.reason));
  return std::move(d.digest);
}

std::string recorded_digest(store::Reporter& reporter, const std::string& filename) {
  return stored_digest(reporter, filename, hash_file(filename));
}

void hash_folder(store::Db& db, store::Reporter& reporter, const std::string& current_scan) {
  const std::string status_prefix = scan_status_prefix(current_scan);
  reporter.status(status_prefix);
  const store::SmallCache small_cache(db);

  std::vector<std::string> filenames;
  std::vector<int64_t> rowids;
  std::vector<int64_t> sizes;  // as recorded: how the files are handed to the workers
  db.query_each(
      "select filename, rowid, filesize from target_file where (hashchecksum is null or hashchecksum = 'error') and " +
          store::subtree_sql("pathname"),
      store::subtree_params(current_scan), [&filenames, &rowids, &sizes](store::Row& row) {
        if (auto* name = std::get_if<std::string>(&row[0])) filenames.push_back(std::move(*name));
        else filenames.push_back(store::as_text(row[0]));
        rowids.push_back(store::as_int(row[1]));
        sizes.push_back(store::is_int(row[2]) ? store::as_int(row[2]) : std::numeric_limits<int64_t>::max());
      });
  const auto row_count = static_cast<int64_t>(filenames.size());
  if (row_count == 0) {
    reporter.status(status_prefix + "没有文件需要校验");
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
  store::IndexPause index_pause(db, {"hashchecksum_idx"});
  index_pause.pause_if_worth(row_count);

  int64_t hashed_count = 1;
  {
    DigestWorkers workers(filenames, 0, 1024, &sizes);
    DigestWrites writes(db);
    for (size_t i = 0; i < filenames.size(); ++i) {
      const std::string& filename = filenames[i];
      // The wait looks more often than the window needs a turn, so that a
      // result that comes just before a look does not stretch the gap to
      // twice kAlive.
      FileDigest result = workers.next(
          [&] {
            if (clock::now() - last_alive >= kAlive) keep_alive();
          },
          std::chrono::milliseconds(20));
      std::string digest = stored_digest(reporter, filename, std::move(result));
      // A file that changed while it was read keeps no digest and is hashed
      // again by the next scan.
      if (!digest.empty()) writes.add(rowids[i], filename, std::move(digest));
      if (clock::now() - last_alive >= kAlive) keep_alive();
      if (hashed_count % 100 == 0) {
        writes.flush();
        reporter.status(status_prefix + "3/4 生成校验码，已校验" +
                        store::with_thousands_separators(store::Value(hashed_count)) + "个文件，共" +
                        store::with_thousands_separators(store::Value(row_count)) + "，已完成" +
                        std::to_string(hashed_count * 100 / row_count) + "% ...");
        last_alive = clock::now();
        db.commit();
      }
      ++hashed_count;
    }
    writes.flush();
    db.commit();
  }
  // The names go before the index is built: the build's sort needs memory
  // of its own.
  std::vector<std::string>().swap(filenames);
  std::vector<int64_t>().swap(rowids);
  std::vector<int64_t>().swap(sizes);
  index_pause.restore();
  const int64_t n = hashed_count - 1;
  reporter.status(status_prefix + "3/4 校验完成" + store::with_thousands_separators(store::Value(n)) + "个文件，共" +
                  store::with_thousands_separators(store::Value(row_count)) + "，已完成" +
                  std::to_string(n * 100 / row_count) + "%");
}

}  // namespace scan
