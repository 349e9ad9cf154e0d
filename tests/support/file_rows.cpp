// Recorded-file rows for tests.
#include "tests/support/file_rows.h"

#include <optional>

#include "platform/platform.h"
#include "store/db.h"
#include "store/pathlevel.h"

// Builds a target_file row from a path alone: the folder and its level keys are derived here, so a
// caller cannot pass ones that disagree with the filename.
void insert_file_row(Db& db, const std::string& filename, int64_t filesize, const Value& hashchecksum,
                     const Value& dup_count, const Value& modifytime, const std::string& scan_tag) {
  const std::string folder = platform::dir_name(filename) + OS_PATHSPLITE;
  const PathLevel pl = Fn_pathlevel(folder);
  // An absent level is stored as NULL, not as an empty string.
  auto opt = [](const std::optional<std::string>& s) { return s ? Value(*s) : NoValue; };
  db.execute(
      "insert into target_file (filename, pathname, pathnamel1, pathnamel2, pathnamel3, pathnamel4, hashchecksum, "
      "modifytime, filesize, dup_count, scan_tag) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {filename, folder, opt(pl.l1), opt(pl.l2), opt(pl.l3), opt(pl.l4), hashchecksum, modifytime, filesize, dup_count,
       scan_tag});
}
