// Size and count texts for every kind of value the store and pages pass.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "store/format.h"

namespace {

// Tables pair stored values with the exact text expected from size_with_unit and
// with_thousands_separators, and a loop in each test compares them. The first table puts every
// value through both functions, since they accept different kinds: a real has a size text but an
// empty count text. The later tests take one aspect each: unit limits and rounding, reals shown in
// bytes, values that are no number, and digit grouping.
struct FormatCase {
  store::Value value;
  const char* size;
  const char* comma;
};

TEST(Format, SizesCountsAndCommas) {
  // Negative sizes get no unit whatever their magnitude, so -5000 stays in bytes although 5000 is
  // above 1024. Booleans count as the integers 0 and 1.
  const FormatCase cases[] = {
      {int64_t{0}, "0 B", "0"},
      {int64_t{1023}, "1,023 B", "1,023"},
      {int64_t{1024}, "1.0K", "1,024"},
      {int64_t{1280}, "1.2K", "1,280"},  // 1.25: tie goes to the even digit
      {int64_t{1536}, "1.5K", "1,536"},
      {int64_t{1048575}, "1,024.0K", "1,048,575"},  // rounds up to 1024 of the lower unit
      {int64_t{1048576}, "1.0M", "1,048,576"},
      {int64_t{1000000000000000}, "909.5T", "1,000,000,000,000,000"},
      {int64_t{1} << 60, "1,024.0P", "1,152,921,504,606,846,976"},
      {512.5, "512.5 B", ""},
      {1536.0, "1.5K", ""},
      {int64_t{-5000}, "-5,000 B", "-5,000"},
      {true, "1 B", "1"},
      {false, "0 B", "0"},
      {store::kNoValue, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(store::size_with_unit(c.value), c.size);
    EXPECT_EQ(store::with_thousands_separators(c.value), c.comma);
  }
}

TEST(Format, SizeUnitsAndRoundingOnTheBinaryValue) {
  // The unit follows from the unrounded value: 1099511627775 is below 2^40, so it stays in G, and
  // only then does 1023.999... round to 1,024.0. The products multiply before they divide, which
  // keeps them exact: 5,242,880 / 4 = 1,310,720 bytes is precisely 1.25 M, a true tie.
  const std::pair<store::Value, const char*> cases[] = {
      {int64_t{1099511627775}, "1,024.0G"},  // one byte short of 1 T
      {int64_t{1099511627776}, "1.0T"},
      {int64_t{1073741823}, "1,024.0M"},
      {int64_t{1073741824}, "1.0G"},
      {int64_t{1382}, "1.3K"},  // 1.349609375 rounds down
      {int64_t{1383}, "1.4K"},  // 1.3505859375 rounds up
      {int64_t{5} * 1024 * 1024 / 2, "2.5M"},
      {int64_t{7} * 1024 * 1024 / 4, "1.8M"},  // 1.75: tie to even, up
      {int64_t{5} * 1024 * 1024 / 4, "1.2M"},  // 1.25: tie to even, down
      {std::ldexp(1.0, 70), "1,048,576.0P"},   // exabytes and more stay in P
      {std::numeric_limits<int64_t>::max(), "8,192.0P"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808 B"},
      {1.35 * 1024, "1.4K"},  // binary value lies just above 1.35
      {1.25 * 1024 * 1024 * 1024, "1.2G"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(store::size_with_unit(value), text);
  }
}

TEST(Format, RealsBelowOneKilobyteKeepTheirShortestForm) {
  // Plain doubles reach the function as reals, hence "5.0 B" where an integer has no decimals.
  // Commas go into the whole part only, and exponent forms get none.
  const std::pair<double, const char*> cases[] = {
      {512.5, "512.5 B"},
      {5.0, "5.0 B"},
      {0.1, "0.1 B"},
      {0.0001, "0.0001 B"},
      {0.00001, "1e-05 B"},
      {1023.999, "1,023.999 B"},
      {-0.0, "-0.0 B"},
      {-1234.5, "-1,234.5 B"},
      {-1e20, "-1e+20 B"},
      {-1234567.25, "-1,234,567.25 B"},
      {1.0 / 3, "0.3333333333333333 B"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(store::size_with_unit(value), text);
  }
}

TEST(Format, NonNumbersGiveTheEmptyText) {
  // Text made of digits is still text: "1024" is not parsed.
  const store::Value cases[] = {store::kNoValue,
                                store::Value(std::string("1024")),
                                store::Value(std::string("")),
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  for (const auto& v : cases) EXPECT_EQ(store::size_with_unit(v), "");
  // Even the whole real 2.0 is refused, because the stored type decides, not the value.
  const store::Value not_counts[] = {store::kNoValue, store::Value(std::string("12345")), 1.5, 2.0};
  for (const auto& v : not_counts) EXPECT_EQ(store::with_thousands_separators(v), "");
}

TEST(Format, CommaGroupsEveryThreeDigits) {
  // The minus sign is no digit, so -999 gets no comma. The int64_t minimum has no positive
  // counterpart, so code that negates it first would overflow.
  const std::pair<int64_t, const char*> cases[] = {
      {1, "1"},
      {12, "12"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {123456789, "123,456,789"},
      {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(store::with_thousands_separators(n), text);
}

}  // namespace
