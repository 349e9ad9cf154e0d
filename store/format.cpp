// Size and count texts: thousands separators, binary units, one decimal.
#include "store/format.h"

#include <system_error>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "store/units.h"

namespace store {

// A digit string (with an optional leading "-") with "," between groups of
// three digits counted from the right.
static std::string group_digits(const std::string& s) {
  size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
  std::string out = s.substr(0, start);
  const size_t n = s.size() - start;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += s[start + i];
  }
  return out;
}

// The integer part of a number text grouped, the rest ("." and decimals,
// or an exponent) kept as it is.
static std::string group_integer_part(const std::string& s) {
  size_t end = s.find_first_of(".e");
  if (end == std::string::npos) end = s.size();
  return group_digits(s.substr(0, end)) + s.substr(end);
}

static std::string int_text(int64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// x rounded to one decimal, ties to the even digit on x's exact binary
// value; to_chars converts exactly and does not depend on the locale.
static std::string one_decimal(double x) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 1);
  return std::string(buf, r.ptr);
}

// The shortest text that reads back as x, laid out as "512.5", "5.0",
// "0.0001", or "1e+20" / "1e-05" beyond sixteen integer digits or below
// 0.0001.
static std::string shortest_text(double x) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  std::string sci(buf, r.ptr);  // "-d.ddde+XX"
  std::string sign;
  if (sci[0] == '-') {
    sign = "-";
    sci.erase(0, 1);
  }
  size_t epos = sci.find('e');
  int exp = std::atoi(sci.c_str() + epos + 1);
  std::string digits;
  for (size_t i = 0; i < epos; ++i)
    if (sci[i] != '.') digits += sci[i];
  if (exp < -4 || exp >= 16) {
    std::string out = sign;
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
    return out;
  }
  std::string out = sign;
  if (exp < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exp - 1), '0');
    out += digits;
    return out;
  }
  const size_t int_digits = static_cast<size_t>(exp) + 1;
  if (digits.size() < int_digits) digits.append(int_digits - digits.size(), '0');
  out.append(digits, 0, int_digits);
  out += '.';
  if (digits.size() > int_digits) out.append(digits, int_digits, std::string::npos);
  else out += '0';
  return out;
}

std::string with_thousands_separators(const Value& value) {
  if (auto b = std::get_if<bool>(&value)) return *b ? "1" : "0";
  if (auto n = std::get_if<int64_t>(&value)) return group_digits(int_text(*n));
  return {};
}

// size / unit rounded to one decimal, grouped, with the unit's letter.
static std::string scaled(double size, int64_t unit, const char* letter) {
  return group_integer_part(one_decimal(size / static_cast<double>(unit))) + letter;
}

std::string size_with_unit(const Value& size) {
  if (std::holds_alternative<bool>(size) || std::holds_alternative<int64_t>(size)) {
    // Integers are compared with the units exactly; only the division is
    // done in floating point.
    const int64_t n = as_int(size);
    const double d = static_cast<double>(n);
    if (kOneMB <= n && n < kOneGB) return scaled(d, kOneMB, "M");
    if (kOneKB <= n && n < kOneMB) return scaled(d, kOneKB, "K");
    if (n < kOneKB) return group_digits(int_text(n)) + " B";
    if (kOneGB <= n && n < kOneTB) return scaled(d, kOneGB, "G");
    if (kOneTB <= n && n < kOnePB) return scaled(d, kOneTB, "T");
    return scaled(d, kOnePB, "P");
  }
  if (auto p = std::get_if<double>(&size)) {
    const double d = *p;
    // No caller passes a NaN or an infinity; neither is a size.
    if (!std::isfinite(d)) return {};
    if (kOneMB <= d && d < kOneGB) return scaled(d, kOneMB, "M");
    if (kOneKB <= d && d < kOneMB) return scaled(d, kOneKB, "K");
    if (d < kOneKB) return group_integer_part(shortest_text(d)) + " B";
    if (kOneGB <= d && d < kOneTB) return scaled(d, kOneGB, "G");
    if (kOneTB <= d && d < kOnePB) return scaled(d, kOneTB, "T");
    return scaled(d, kOnePB, "P");
  }
  return {};
}

std::string log_subject(const std::string& path, const std::string& reason) { return path + "（" + reason + "）"; }

}  // namespace store
