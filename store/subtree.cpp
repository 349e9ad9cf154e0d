// Subtree rule as a key range.
#include "store/subtree.h"

namespace store {

std::string subtree_sql(const std::string& column, const std::string& low, const std::string& high) {
  return column + " >= " + low + " and " + column + " < " + high;
}

// The smallest text above every text that begins with prefix: prefix with its last
// byte raised by one (bytes at 0xFF are dropped first; folder keys end with
// the separator, so that never happens for them).
static std::string upper_bound_of(std::string prefix) {
  while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xFF) prefix.pop_back();
  if (prefix.empty()) return std::string(1, '\xFF') + std::string(8, '\xFF');
  prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
  return prefix;
}

Row subtree_params(const std::string& prefix) { return {Value(prefix), Value(upper_bound_of(prefix))}; }

bool in_subtree(const std::string& key, const std::string& prefix) { return key.compare(0, prefix.size(), prefix) == 0; }

}  // namespace store
