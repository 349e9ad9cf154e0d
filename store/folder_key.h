// Folder keys: a folder's real path with one trailing separator. Every
// marked folder, the folder of every recorded file and every cached
// statistic is keyed this way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace store {

// Folder key of a folder's real path: the path with one trailing separator.
std::string folder_key(const std::string& real_path);

// Counts the separators in a text: a folder key's depth.
size_t separator_count(const std::string& s);

// The folder on the path of folder (a folder key or path) with no more than
// `depth` separators: folder cut back at its last separator until no more remain,
// without a trailing separator ("/a/b/c/", 2 -> "/a/b").
std::string folder_at_depth(std::string folder, size_t depth);

// The folder keys of a folder and all its ancestors: "/a/b" gives "/",
// "/a/" and "/a/b/". A network path on Windows keeps both leading
// separators: \\srv\x gives the keys \ and \\ (which name no folder),
// then \\srv\ and \\srv\x\ (each key written without quotes).
std::vector<std::string> folder_and_ancestor_keys(const std::string& folder);

}  // namespace store
