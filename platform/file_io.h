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

// Asks the system to start writing the changed pages of the file at `path`
// to the disk, without waiting for them: a later sync of the file then has
// little left to do. Only a head start, never a guarantee; a failure is
// ignored. The file is never opened here: the call works through a
// descriptor the process already holds for it (found by device and inode),
// since closing a descriptor of its own would drop the process's locks on
// the file, and the files it is used on are the database's. Does nothing
// when the process holds none.
void start_writeback_of_open_file(const std::string& path);

}  // namespace platform
