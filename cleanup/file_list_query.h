// The duplicate file list without a window: its two queries and the grouping
// into digest groups with glyphs, short digests, flags and in-group order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/value.h"

namespace store {
class Db;
}  // namespace store

namespace cleanup {

// One row of the duplicate-file query: (filename, hashchecksum, filesize).
struct FileRecord {
  std::string filename;
  std::string hashchecksum;
  store::Value filesize;
};

// Where a listed file lies: under the main folder, under the related folder
// (tested first), or elsewhere. The order of the list's groups puts the main
// folder first, then elsewhere, then the related folder.
enum class FilePlace { main_folder, elsewhere, related_folder };

// The place's letter in a row's sort key: "A" main, "B" elsewhere, "C" related.
char place_letter(FilePlace place);

// One row of the duplicate file list as the selection helpers and the
// delete and archive run see it.
struct FileListRow {
  std::string display;  // first column: group glyph and short digest
  std::string path;     // full path of the file
  int64_t row_id = 0;   // running number in the query result, also the item id
  FilePlace place = FilePlace::elsewhere;
};

// The main-folder query (related empty) or the main-and-related query.
// With `keep_alive` the query runs apart from the connection, which calls
// it meanwhile (store::Db::query_each_apart): over a large folder it takes
// longer than a turn of the window's event loop may.
std::vector<FileRecord> file_list_query(store::Db& db, const std::string& main_folder,
                                        const std::string& related_folder, int64_t filesize_min,
                                        const std::function<void()>& keep_alive = {});

// The related folder (tested first, only when one is chosen), the main
// folder, else elsewhere; exact prefix tests.
FilePlace file_place(const std::string& path, const std::string& main_folder, const std::string& related_folder);

// Flag, separators and length (code points) of the path, each number padded
// to five digits: "A0000400027".
std::string file_sort_info(FilePlace place, const std::string& path);

// First three characters, "..", last five.
std::string short_digest(const std::string& digest);

// The file-list rows of the query rows, group by group in query order.
std::vector<FileListRow> file_list_rows(const std::vector<FileRecord>& records, const std::string& main_folder,
                                        const std::string& related_folder);

}  // namespace cleanup
