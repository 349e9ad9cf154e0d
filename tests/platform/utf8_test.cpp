// UTF-8 checks shared by both systems: escaping and counting of names.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/platform.h"

namespace {

// Escaped form and character count: a stray byte counts as one character.
TEST(Utf8, InvalidBytesAreEscapedAndCountOneEach) {
  const std::tuple<std::string, std::string, size_t> cases[] = {
      {"plain ascii", "plain ascii", 11},
      {"岚舟重复文件清理", "岚舟重复文件清理", 8},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", 1},  // four-byte character
      {"a\xff"
       "b",
       "a\\xffb", 3},
      {"\xe5\xb2", "\\xe5\\xb2", 2},                    // cut-off sequence
      {"\xc0\xaf", "\\xc0\\xaf", 2},                    // overlong form of "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80", 3},           // a UTF-16 surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", 4},  // above U+10FFFF
      {"\x80x", "\\x80x", 2},                           // stray continuation byte
      {"\xb2\xe2\xca\xd4", "\\xb2\\xe2\\xca\\xd4", 4},  // 测试 in GBK
      {"caf\xe9", "caf\\xe9", 4},                       // Latin-1
      {"", "", 0},
  };
  for (const auto& [in, want, chars] : cases) {
    SCOPED_TRACE(want);
    EXPECT_EQ(platform::escape_invalid_utf8(in), want);
    EXPECT_EQ(platform::is_valid_utf8(in), in == want);
    EXPECT_EQ(platform::utf8_length(in), chars);
  }
}

}  // namespace
