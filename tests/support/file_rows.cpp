// Recorded-file rows for tests.
#include "tests/support/file_rows.h"

#include <optional>

#include "platform/platform.h"
#include "store/db.h"
#include "store/pathlevel.h"

// Derives the folder key and the four level keys from the file's path and stores them with the
// caller's values in one parameterised insert.
void insert_file_row(store::Db& db, const std::string& filename, int64_t filesize, const store::Value& hashchecksum,
                     const store::Value& dup_count, const store::Value& modifytime, const std::string& scan_tag) {
  const std::string folder = platform::dir_name(filename) + platform::kPathSeparator;
  const store::PathLevel pl = store::path_level(folder);
  // A level without a value is bound as kNoValue.
  auto opt = [](const std::optional<std::string>& s) { return s ? store::Value(*s) : store::kNoValue; };
  // Values bind by position, so their order must follow the column list, where modifytime comes
  // before filesize, unlike in the parameters.
  db.execute(
      "insert into target_file (filename, pathname, pathnamel1, pathnamel2, pathnamel3, pathnamel4, hashchecksum, "
      "modifytime, filesize, dup_count, scan_tag) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {filename, folder, opt(pl.l1), opt(pl.l2), opt(pl.l3), opt(pl.l4), hashchecksum, modifytime, filesize, dup_count,
       scan_tag});
}
