// The smoke program: prints what each library answers; --show N keeps the window up N seconds.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>

#include "smoke_parts.h"

int main(int argc, char** argv) {
  int show = 0;
  const char* hash = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--show")) show = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--hash")) hash = argv[i + 1];
  }
  try {
    std::printf("code page: %u\n", GetACP());
    std::printf("sqlite: %s, round trip: %s\n", smoke::sqlite_version().c_str(),
                smoke::sqlite_round_trip("宋体") == "宋体" ? "ok" : "WRONG");
    if (hash) std::printf("sha512: %s\n", smoke::sha512_file(hash).c_str());
    smoke::WindowFacts f = smoke::show_window(argv[0], show);
    // The family is UTF-8; print its bytes as hex too, since the console may not show them.
    std::printf("tk: %s, theme %s, font family %s (", f.windowing_system.c_str(), f.theme.c_str(),
                f.font_family.c_str());
    for (unsigned char c : f.font_family) std::printf("%02x", c);
    std::printf(")\ntcl library: %s\n", f.tcl_library.c_str());
    std::fflush(stdout);
    return f.font_family == "宋体" ? 0 : 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "smoke: %s\n", e.what());
    return 1;
  }
}
