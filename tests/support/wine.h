// Whether the test runs under Wine, which does some things otherwise than
// Windows: tests of such a guarantee skip there with the reason.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

inline bool under_wine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

// Wine has no 宋体: the tests' prefix maps it to AR PL UMing, whose glyphs are
// wider, so the fixed layout's fit can only be judged with the real font.
inline const char* const kWineFontReason = "Wine draws 宋体 with AR PL UMing, whose widths are not SimSun's";
