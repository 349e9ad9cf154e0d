// The pieces the smoke program and its test share: one call into each cross-built library.
#pragma once
#include <string>

namespace smoke {

// Lower-case hex SHA-512 of the file at the UTF-8 path (libcrypto EVP); throws on a read failure.
std::string sha512_file(const std::string& path);

// Writes TEXT into an in-memory SQLite table and reads it back.
std::string sqlite_round_trip(const std::string& text);
std::string sqlite_version();

// What the Tk window reports after it was built: windowing system, theme, the label font's family.
struct WindowFacts {
  std::string windowing_system;
  std::string theme;
  std::string font_family;
  std::string tcl_library;  // where Tcl found its script library
};

// Creates a ttk::notebook with a Chinese label in 宋体; keeps it shown SHOW_SECONDS (0: just draw).
WindowFacts show_window(const char* argv0, int show_seconds);

}  // namespace smoke
