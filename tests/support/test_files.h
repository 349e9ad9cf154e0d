// File operations for test fixtures, the same on Linux and Windows: paths
// are UTF-8 strings as everywhere in the program, and on Windows they reach
// the system as UTF-16 (a std::filesystem::path made from a std::string
// would read the bytes in the ANSI code page there).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace test_files {

// The path for std::filesystem calls; UTF-8 converted to wide on Windows.
std::filesystem::path fs_path(const std::string& utf8);
// The UTF-8 text of a std::filesystem path.
std::string utf8_of(const std::filesystem::path& p);

// The path with '/' replaced by this system's separator, so that a test can
// write "data/sub/" and get the form the program records.
std::string native(std::string path);

// A path or folder key written the Linux way ("/a/b/") in this system's
// form: on Windows the root "/" becomes drive C:'s "C:\" and every other '/'
// a '\'. Tests of folder-key arithmetic state their cases once this way.
std::string os_path(const std::string& linux_path);

// a and b joined by the separator (b relative, written with '/').
std::string join(const std::string& a, const std::string& b);

// Writes (creating or truncating) a file; creates its folders first.
void write_file(const std::string& path, const std::string& content);
// The whole content of a file; "" when it cannot be read.
std::string read_whole_file(const std::string& path);

// Whether the path names something (links followed).
bool exists(const std::string& path);
// Creates a folder and its parents; false when it cannot be made.
bool make_dirs(const std::string& path);
// Removes a file or an empty folder; false when nothing was removed.
bool remove_path(const std::string& path);
// Renames, replacing an existing file; false on failure.
bool rename_path(const std::string& from, const std::string& to);
// Gives the file a second name; false on failure.
bool hard_link(const std::string& existing, const std::string& new_name);
// Sets the modification (and access) time in seconds and nanoseconds since
// the epoch; Windows keeps 100 ns steps. False on failure.
bool set_mtime(const std::string& path, int64_t sec, int64_t nsec = 0);
// Sets the access and modification times apart.
bool set_times(const std::string& path, int64_t atime_sec, int64_t atime_nsec, int64_t mtime_sec, int64_t mtime_nsec);
// The file's size, -1 when it cannot be read.
int64_t file_size(const std::string& path);

}  // namespace test_files
