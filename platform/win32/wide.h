// UTF-8 text to the UTF-16 the Windows calls take and back, and paths in
// the long form ("\\?\") that lifts the 260-character limit. Used by the
// win32 implementation only.
#pragma once

#include <string>

namespace platform::win32 {

std::wstring to_wide(const std::string& utf8);
std::string to_utf8(const std::wstring& wide);
std::string to_utf8(const wchar_t* wide, size_t length);

// The full path of `path` (made absolute against the working folder and
// normalised by the system) in its "\\?\" form: "\\?\C:\..." or
// "\\?\UNC\server\share\...". A path in that form already is kept.
std::wstring long_path(const std::string& path);

// The path without a "\\?\" prefix: "\\?\C:\a" -> "C:\a",
// "\\?\UNC\srv\share" -> "\\srv\share".
std::wstring strip_long_prefix(const std::wstring& path);

}  // namespace platform::win32
