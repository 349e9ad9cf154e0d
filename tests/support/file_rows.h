// Recorded-file rows for tests that start from data: a target_file row as
// the scan writes it, its folder key and level keys taken from the path.
#pragma once

#include <cstdint>
#include <string>

#include "store/value.h"

namespace store {
class Db;
}  // namespace store

// Inserts (no commit) the row of `filename` with the given values.
void insert_file_row(store::Db& db, const std::string& filename, int64_t filesize, const store::Value& hashchecksum,
                     const store::Value& dup_count = store::kNoValue, const store::Value& modifytime = 0.0,
                     const std::string& scan_tag = "2000-01-01 00:00:00");
