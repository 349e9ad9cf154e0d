// The operating system as TwinSweep sees it: separator, drives, home, real
// paths, the program's folder, local time, and the desktop's opener. On
// systems other than Windows this layer stands in for the Windows behaviour.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// What tells the systems apart at compile time. Everything else reads these
// constants, so the code around them is the same on both systems.
#ifdef _WIN32
inline const std::string kPathSeparator = "\\";
// Folder names are told apart without regard to the case of ASCII letters,
// as the file system compares them: the subtree of a folder key takes in the
// keys that begin with it in any letter case.
inline constexpr bool kFoldersIgnoreCase = true;
// The system the window was laid out for: its fonts, theme and default font
// metrics are used as they are.
inline constexpr bool kWindows = true;
#else
inline const std::string kPathSeparator = "/";
inline constexpr bool kFoldersIgnoreCase = false;
inline constexpr bool kWindows = false;
#endif

// The operating system's name ("Linux", "Windows", ...).
std::string systemtype();

// Drive names in order. Windows: "A:".."Z:" whose root exists. Elsewhere the
// one drive "/".
std::vector<std::string> drives();

// The root folder of a drive name: "C:" -> "C:\", "/" -> "/".
std::string drive_root(const std::string& drive);

// The user's home folder as the environment gives it: HOME, else passwd; on
// Windows the user's profile folder (USERPROFILE).
std::string home_folder();

// Absolute, normalised path (".", ".." and doubled separators removed),
// relative paths taken against the working folder; no links resolved.
std::string abs_path(const std::string& path);

// Absolute path with links resolved as far as the path exists; the part
// that does not exist is kept as written. Never fails. Written with
// kPathSeparator only (on Windows also for a path given with "/", as the
// folder chooser answers), without a "\\?\" prefix, in the case stored on
// disk: every folder key is made from it.
std::string real_path(const std::string& path);

// The last component of a path ("/a/b" -> "b").
std::string base_name(const std::string& path);

// The folder part of a path without its last separator ("/a/b" -> "/a";
// "/a" -> "/"; "b" -> ""). A root is its own folder part: "/" -> "/", and
// on Windows "C:\a" -> "C:\" and "C:\" -> "C:\" (going up from a root stays at
// the root, and a file in a root is read in its root folder).
std::string dir_name(const std::string& path);

// a joined with b by one separator (b absolute replaces a).
std::string join(const std::string& a, const std::string& b);

// Folder of the running executable, found through the system (not argv[0]).
std::string executable_folder();

// The process's working folder; change_dir throws std::system_error.
std::string current_dir();
void change_dir(const std::string& path);

bool exists(const std::string& path);   // follows links
bool is_dir(const std::string& path);   // follows links
bool is_file(const std::string& path);  // regular file, follows links

// Local time texts as "%Y-%m-%d %H:%M:%S".
std::string local_time_text();
std::string local_time_text(std::time_t t);

// Opens a folder or an address with the desktop's default action, detached
// and not waited for. The argument goes over whole as one argument vector
// entry; no shell is involved. Returns false when the opener could not start.
bool open_with_desktop(const std::string& target);

// UTF-8: file names are bytes on this system.
// Length of the valid UTF-8 sequence at s[i], its code point in cp; 0 when
// the bytes there are not valid UTF-8 (cp is then unspecified).
size_t utf8_decode(const std::string& s, size_t i, char32_t& cp);
// Appends the UTF-8 form of a code point.
void utf8_append(char32_t cp, std::string& out);
// The characters of a text: each valid UTF-8 sequence counts one, and so
// does each byte that is not part of one (a name that is not UTF-8 counts
// its stray bytes, whatever their values).
size_t utf8_length(const std::string& s);
bool is_valid_utf8(const std::string& s);
// The text with every byte that is not part of valid UTF-8 written as \xNN.
std::string escape_invalid_utf8(const std::string& s);
// A code point's Unicode lower-case form (itself when it has none), from the
// system's case table, whatever the process's locale.
char32_t lower_case(char32_t cp);

}  // namespace platform
