// Subtree rule as a key range, and as a LIKE pattern where case is ignored.
#include "store/subtree.h"

namespace store {

namespace {

// Escapes the LIKE pattern's wildcards and the escape character itself.
constexpr char kLikeEscape = '!';

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The smallest text above every text that begins with prefix: prefix with its last
// byte raised by one (bytes at 0xFF are dropped first; folder keys end with
// the separator, so that never happens for them).
std::string upper_bound_of(std::string prefix) {
  while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xFF) prefix.pop_back();
  if (prefix.empty()) return std::string(1, '\xFF') + std::string(8, '\xFF');
  prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
  return prefix;
}

// prefix with the letters after its first `head` bytes mapped by `to`.
std::string with_case(std::string prefix, size_t head, char (*to)(char)) {
  for (size_t i = head; i < prefix.size(); ++i) prefix[i] = to(prefix[i]);
  return prefix;
}

std::string like_pattern(const std::string& prefix) {
  std::string p;
  p.reserve(prefix.size() + 8);
  for (char c : prefix) {
    if (c == '%' || c == '_' || c == kLikeEscape) p.push_back(kLikeEscape);
    p.push_back(c);
  }
  p.push_back('%');
  return p;
}

std::string placeholder(int first_number, int offset) {
  return first_number > 0 ? "?" + std::to_string(first_number + offset) : "?";
}

}  // namespace

std::string subtree_sql(const std::string& column, int first_number, LetterCase rule) {
  std::string sql =
      column + " >= " + placeholder(first_number, 0) + " and " + column + " < " + placeholder(first_number, 1);
  if (rule == LetterCase::ascii_ignored)
    sql += " and " + column + " like " + placeholder(first_number, 2) + " escape '" + kLikeEscape + "'";
  return sql;
}

Row subtree_params(const std::string& prefix, size_t exact_head, LetterCase rule) {
  if (rule == LetterCase::exact) return {Value(prefix), Value(upper_bound_of(prefix))};
  // Every case variant of prefix lies between its upper-case form and its
  // lower-case form ('A' sorts before 'a'), and so does every key that
  // begins with one.
  return {Value(with_case(prefix, exact_head, ascii_upper)),
          Value(upper_bound_of(with_case(prefix, exact_head, ascii_lower))), Value(like_pattern(prefix))};
}

bool in_subtree(const std::string& key, const std::string& prefix, LetterCase rule) {
  if (key.size() < prefix.size()) return false;
  if (rule == LetterCase::exact) return key.compare(0, prefix.size(), prefix) == 0;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (ascii_lower(key[i]) != ascii_lower(prefix[i])) return false;
  return true;
}

}  // namespace store
