// Listing one folder level for the folder browser, and the lower-case names it sorts by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scan {

struct FolderEntry {
  std::string name;      // as the folder listing gives it (bytes)
  bool is_link = false;  // the entry itself is a symbolic link
  // A Windows directory junction: shown as a folder, reached under the real
  // path of the folder it leads to.
  bool is_junction = false;
  bool is_dir = false;   // a folder, links followed
  bool is_file = false;  // a regular file, links followed
  int64_t size = 0;      // a file's size in bytes (only with need_size)
  int error = 0;         // errno when the entry's type or size could not be read
};

// The entries of a folder, "." and ".." left out, in listing order. Types
// come from the listing where it gives them; links (and entries of unknown
// type) are looked up. A link whose target is missing (or loops) is neither
// folder nor file. An entry that cannot be looked up for another reason (a
// link whose target lies behind a folder without search access, say) comes
// with `error` set, so that one such entry does not hide the rest. Throws
// std::system_error when the folder cannot be listed.
std::vector<FolderEntry> list_folder(const std::string& folder, bool need_size);

// The log entry's path of an entry that could not be read: the path as
// shown, with the Chinese reason for the system error `err` (the system's
// English text goes to standard error).
std::string unreadable_entry_subject(const std::string& path, int err);

// The text with every letter in its Unicode lower-case form; bytes that are
// not valid UTF-8 are kept as they are.
std::string lower_name(const std::string& s);

}  // namespace scan
