// Subtree rule as a key range.
#include "store/subtree.h"

namespace store {

std::string subtree_sql(const std::string& column, const std::string& low, const std::string& high) {
  return column + " >= " + low + " and " + column + " < " + high;
}

// The smallest text above every text that begins with P: P with its last
// byte raised by one (bytes at 0xFF are dropped first; folder keys end with
// the separator, so that never happens for them).
static std::string upper_bound_of(std::string P) {
  while (!P.empty() && static_cast<unsigned char>(P.back()) == 0xFF) P.pop_back();
  if (P.empty()) return std::string(1, '\xFF') + std::string(8, '\xFF');
  P.back() = static_cast<char>(static_cast<unsigned char>(P.back()) + 1);
  return P;
}

Row subtree_params(const std::string& P) { return {Value(P), Value(upper_bound_of(P))}; }

bool in_subtree(const std::string& key, const std::string& P) { return key.compare(0, P.size(), P) == 0; }

}  // namespace store
