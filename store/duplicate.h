// What makes a recorded file a counted duplicate: at least the minimum size,
// a digest that was computed, and another row with the same digest.
#pragma once

#include <string>

namespace store {

// The condition on target_file's columns; its one parameter is the minimum
// size. A plain "?" in it takes the number after the highest one before it.
inline const std::string kDuplicateCriterionSql = "filesize >= ? and dup_count > 1 and hashchecksum <> 'error'";

}  // namespace store
