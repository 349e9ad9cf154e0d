// Browsing the disk for folders to mark: drives, folder listings, the
// contents of a folder and marking. These take the database and need no
// window.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace store {
class Db;
struct Reporter;
}  // namespace store

namespace scan {

// ---- Work ----

// Drive names in order: "C:" and the other present drives on Windows, the
// one drive "/" elsewhere.
std::vector<std::string> drive_names();

// Names of the sub-folders of a folder (links to folders included), in
// listing order. Throws std::system_error when the folder cannot be listed;
// an entry whose type cannot be read is left out with a log entry ("扫描目录",
// "失败", its path).
std::vector<std::string> subfolder_names(store::Reporter& reporter, const std::string& path);

// Names sorted by lower-case name, then by name, both by code point.
void sort_names(std::vector<std::string>& names);

// One row of the content list: the sort key and the nine column texts.
struct ContentRow {
  std::string sort_type;            // "D" folder (or link to one), "F" file
  std::string sort_name;            // lower-case name
  std::vector<std::string> values;  // c1 .. c9 as shown
  std::string name;                 // the entry's name as listed (bytes)
};

// The content list of a folder, sorted: its folders and links to folders,
// then its files, marks and statistics filled in. Throws when the folder
// cannot be listed; an entry that cannot be read is left out and logged
// ("扫描目录", "失败", its path) once the list is complete.
std::vector<ContentRow> folder_content(store::Db& db, store::Reporter& reporter, const std::string& pathname,
                                       int64_t filesize_min);

// Stores a folder (its real path) as a marked folder and commits; a folder
// already marked keeps its row.
void mark_folder(store::Db& db, const std::string& folder);

}  // namespace scan
