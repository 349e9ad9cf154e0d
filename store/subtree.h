// The subtree rule in SQL: a folder key lies in the subtree of prefix when it
// begins with prefix. Expressed as a half-open range on the key, so that SQLite
// can use the index on the column and "%" and "_" match only themselves:
// column >= prefix and column < prefix with its last character raised by one.
#pragma once

#include <string>

#include "store/value.h"

namespace store {

// "COLUMN >= ? and COLUMN < ?"; numbered parameters in place of the plain
// ones when a statement binds the range more than once.
std::string subtree_sql(const std::string& column, const std::string& low = "?", const std::string& high = "?");
// The two values to bind for subtree_sql, in order.
Row subtree_params(const std::string& prefix);
// The same test on a text in C++.
bool in_subtree(const std::string& key, const std::string& prefix);

}  // namespace store
