// Path levels: a folder key cut into up to four level keys, and the level
// filter that narrows subtree queries through the level columns' indexes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "store/value.h"

namespace store {

struct PathLevel {
  std::optional<std::string> l1, l2, l3, l4;
  int level = 0;  // 0 to 4
};

PathLevel path_level(const std::string& pathname);

// The level filter: empty for level 0; otherwise "pathnamelK = ? and " and
// the value to bind first.
struct PathLevelWhere {
  std::string sql;                   // "" or e.g. "pathnamel2 = ? and "
  std::optional<std::string> value;  // bound first when present
  // The number of leading bytes of the queried key that every key passing
  // the filter shares exactly: the level key up to level 3 (a level-4 key
  // repeats the third name, so there the level-3 key); 0 without a filter.
  size_t exact_head = 0;

  // The values of a statement that begins with the filter: the level value
  // (when there is one) followed by the statement's own values.
  Row params(const Row& rest) const;
};

PathLevelWhere path_level_where(const std::string& path_name);

}  // namespace store
