// Whole reads and writes on open files and paths, retrying where the
// system call was interrupted or did part of the work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_handle.h"

namespace platform {

// Reads up to n bytes into p, fewer only at the end of the file. Returns
// the number read, or static_cast<size_t>(-1) (errno set) when a read fails.
size_t read_full(const FileHandle& file, char* p, size_t n);

// Moves the read position back to the file's start; false (errno set) when
// the file cannot seek.
bool seek_to_start(const FileHandle& file);

// Hints that the file will be read once from start to end.
void advise_sequential(const FileHandle& file);

// Lets the page cache drop the file's bytes [offset, offset + length), read
// already and not needed again. Only a hint; a failure is ignored.
void drop_cached(const FileHandle& file, int64_t offset, int64_t length);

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
