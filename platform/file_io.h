// Whole reads and writes on file descriptors and paths, retrying where the
// system call was interrupted or did part of the work.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Reads up to n bytes into p, fewer only at the end of the file. Returns
// the number read, or static_cast<size_t>(-1) when a read fails.
size_t read_full(int fd, char* p, size_t n);

// Creates or truncates the file and writes the bytes in one piece; false
// when any step fails.
bool write_file(const std::string& path, const std::string& bytes);

// Creates one folder level (mode 0777 before the umask); false when it
// cannot be made.
bool make_dir(const std::string& path);

// Asks the system to start writing the file's changed pages to the disk,
// without waiting for them: a later sync of the file then has little left
// to do. Only a head start, never a guarantee; a failure is ignored.
void start_writeback(const std::string& path);

}  // namespace platform
