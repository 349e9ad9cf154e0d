// Moving a file without ever replacing anything at the target, also across
// file systems.
#pragma once

#include <string>

// Moves src to dst. Fails (false, with the reason in *error) when anything
// of that name exists at dst, also when it appears during the move. On one
// file system a single rename that refuses to replace; across file systems
// a copy into a new file created exclusively, with access and modification
// times and permission bits, flushed to disk, then the source removed. A
// failed copy removes the partial target and leaves the source; a source
// that cannot be removed leaves it too, and the copy is taken back.
bool move_no_replace(const std::string& src, const std::string& dst, std::string* error = nullptr);

// The archive move: src into the folder purge_dir under its own name. The
// folder must exist and be a folder and the name must be free in it.
bool archive_move(const std::string& src, const std::string& purge_dir, std::string* error = nullptr);
