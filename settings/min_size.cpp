// Minimum file size without a window: reading the entry's number, storing it,
// and the values of the quick-set buttons.
#include <array>
#include <cstdint>
#include <limits>

#include "settings/conf.h"
#include "store/db.h"
#include "store/reporter.h"
#include "store/store.h"
#include "store/units.h"

namespace settings {

namespace {

// The first code point (digit zero) of every run of ten Unicode decimal
// digits (general category Nd, Unicode 15.0); each run holds 0 to 9 in order.
constexpr std::array<char32_t, 68> kDigitZeros = {
    0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,   0xC66,   0xCE6,
    0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,  0x19D0,  0x1A80,
    0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,
    0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0,
    0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0};

// The value 0 to 9 of a decimal digit, or -1.
int digit_value(char32_t c) {
  for (char32_t zero : kDigitZeros) {
    if (c >= zero && c < zero + 10) return static_cast<int>(c - zero);
  }
  return -1;
}

// Decodes one UTF-8 code point at s[i], advancing i; false on a malformed
// or overlong sequence (which is then no digit).
bool next_code_point(const std::string& s, size_t& i, char32_t& out) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return false;
  char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char b = byte(i + k);
    if ((b >> 6) != 0x2) return false;
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms would let other bytes pass for ASCII digits.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF) return false;
  i += len;
  out = c;
  return true;
}

}  // namespace

MinSizeInput parse_min_size(const std::string& text) {
  MinSizeInput in;
  if (text.empty()) return in;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t v = 0;
  bool too_large = false;
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    if (!next_code_point(text, i, c)) return in;
    int d = digit_value(c);
    if (d < 0) return in;
    // Keep reading after an overflow: a later non-digit still makes the
    // whole text "not a number".
    if (!too_large) {
      if (v > (kMax - d) / 10) too_large = true;
      else v = v * 10 + d;
    }
  }
  if (too_large) {
    in.kind = MinSizeInput::too_large;
    return in;
  }
  in.kind = MinSizeInput::number;
  in.value = v;
  return in;
}

std::string store_min_size(store::Db& db, store::Reporter& reporter, int64_t v) {
  std::string outstr;
  store::Rows rows = db.query("select int_value from sys_config where item = 'filesize_min';");
  if (rows.empty()) {
    db.execute("insert into sys_config (item, int_value) values ('filesize_min', ? );", {v});
    db.commit();
    reporter.status(kSizeStatusSet);
    outstr = kSizeWordSet;
  } else {
    db.execute("update sys_config set int_value = ? where item = 'filesize_min';", {v});
    db.commit();
    reporter.status(kSizeStatusUpdated);
    outstr = kSizeWordUpdated;
  }
  store::state.filesize_min = v;
  return outstr;
}

const std::vector<QuickSize>& quick_sizes() {
  static const std::vector<QuickSize> values = {
      {"0K", 0},
      {"1K", 1 * store::kOneKB},
      {"10K", 10 * store::kOneKB},
      {"50K", 50 * store::kOneKB},
      {"100K", 100 * store::kOneKB},
      {"500K", 500 * store::kOneKB},
      {"1M", 1 * store::kOneMB},
      {"5M", 5 * store::kOneMB},
      {"10M", 10 * store::kOneMB},
      {"50M", 50 * store::kOneMB},
      {"100M", 100 * store::kOneMB},
  };
  return values;
}

std::optional<int64_t> quick_size_bytes(const std::string& text) {
  for (const auto& q : quick_sizes()) {
    if (q.text == text) return q.bytes;
  }
  return std::nullopt;
}

}  // namespace settings
