// The smoke checks under Wine: each cross-built library answers, and Wine is set up as a Chinese
// Windows would be (宋体 resolves, the code page follows LANG).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "smoke_parts.h"

namespace {

TEST(Smoke, Sha512OfAFileMatchesTheStandardVector) {
  char dir[MAX_PATH], name[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, dir), 0u);
  ASSERT_NE(GetTempFileNameA(dir, "ts", 0, name), 0u);
  FILE* f = std::fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("abc", f);
  std::fclose(f);
  EXPECT_EQ(smoke::sha512_file(name),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  DeleteFileA(name);
}

TEST(Smoke, SqliteKeepsChineseTextIntact) { EXPECT_EQ(smoke::sqlite_round_trip("重复文件 – 宋体"), "重复文件 – 宋体"); }

TEST(Smoke, TkWindowUsesSongTiUnderWin32) {
  smoke::WindowFacts f = smoke::show_window("smoke_test", 0);
  EXPECT_EQ(f.windowing_system, "win32");
  EXPECT_EQ(f.theme, "vista");
  EXPECT_EQ(f.font_family, "宋体");  // Wine's registry maps it to AR PL UMing CN
}

// zh_CN.UTF-8 must give 936 as on a Chinese Windows; a missing locale silently falls back to 1252.
TEST(Smoke, CodePageFollowsLang) {
  const char* lang = std::getenv("LANG");
  std::string l = lang ? lang : "";
  if (l.rfind("zh_CN", 0) == 0) EXPECT_EQ(GetACP(), 936u);
  else if (l == "C" || l == "POSIX") EXPECT_EQ(GetACP(), 1252u);
  else GTEST_SKIP() << "LANG=" << l << " has no expected code page";
}

}  // namespace
