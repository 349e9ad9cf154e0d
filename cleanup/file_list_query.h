// The duplicate file list without a window: its two queries and the grouping
// into digest groups with glyphs, short digests, flags and in-group order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cleanup/page3_state.h"

class Db;

// The main-folder query (related empty) or the main-and-related query.
std::vector<FileRecord> file_list_query(Db& db, const std::string& main_folder, const std::string& related_folder,
                                        int64_t filesize_min);

// "C" under the related folder (tested first, only when one is chosen), "A"
// under the main folder, else "B"; exact prefix tests.
std::string file_location_flag(const std::string& path, const std::string& main_folder,
                               const std::string& related_folder);

// Flag, separators and length (code points) of the path, each number padded
// to five digits: "A0000400027".
std::string file_sort_info(const std::string& flag, const std::string& path);

// First three characters, "..", last five.
std::string short_hashchecksum(const std::string& digest);

// The file-list rows of the query rows, group by group in query order.
std::vector<FileListRow> treeview_Clean_FileList_generator(const std::vector<FileRecord>& filelist,
                                                           const std::string& main_folder,
                                                           const std::string& related_folder);
