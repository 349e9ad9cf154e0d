// Indexes of target_file set aside while one operation writes a large share
// of the table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace store {

class Db;

// Keeping an index up to date costs a random insert (and a random delete)
// per written row; building it again at the end costs one sort of the
// table. While an IndexPause is active its indexes are absent. A kill in
// between leaves them missing, and start-up creates every missing index
// again (create_schema).
class IndexPause {
 public:
  // An inactive pause of the named indexes of target_file.
  IndexPause(Db& db, std::vector<std::string> indexes);
  // Restores what is paused; a failed rebuild (a full disk, say) is left to
  // the next start.
  ~IndexPause();
  IndexPause(const IndexPause&) = delete;
  IndexPause& operator=(const IndexPause&) = delete;

  // Drops the indexes (committing first) when the work ahead writes at
  // least kMinRows rows and a quarter of the table's rows.
  void pause_if_worth(int64_t rows_written);
  // Builds the paused indexes again now and commits; throws on failure.
  void restore();

  static constexpr int64_t kMinRows = 2000;

 private:
  Db& db_;
  std::vector<std::string> indexes_;
  bool active_ = false;
};

}  // namespace store
