// One SQL value as the store and the text functions see it: absent (NULL),
// a truth value, an integer, a real number or a text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace store {

using Value = std::variant<std::monostate, bool, int64_t, double, std::string>;
using Row = std::vector<Value>;
using Rows = std::vector<Row>;

inline const Value kNoValue{};

// The values of a statement made of parts: a's, then b's.
inline Row concat(Row a, const Row& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline bool is_null(const Value& v) { return std::holds_alternative<std::monostate>(v); }
inline bool is_int(const Value& v) { return std::holds_alternative<int64_t>(v); }
inline bool is_text(const Value& v) { return std::holds_alternative<std::string>(v); }

// The integer of an integer (or truth) value; 0 for anything else.
inline int64_t as_int(const Value& v) {
  if (auto p = std::get_if<int64_t>(&v)) return *p;
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  if (auto p = std::get_if<double>(&v)) return static_cast<int64_t>(*p);
  return 0;
}

// The text of a text value; the empty text for anything else.
inline std::string as_text(const Value& v) {
  if (auto p = std::get_if<std::string>(&v)) return *p;
  return {};
}

}  // namespace store
