// The duplicate recount over the whole database (stage 4 of a scan, and after
// every un-marking and every change of the minimum file size).
#pragma once

#include <cstdint>
#include <string>

class Db;
struct Reporter;

// Writes into dup_count of every row whose digest at least two rows of size
// >= filesize_min share (digest "error" aside) the size of that group, and 1
// into the former duplicates that are in no such group any more. Status texts
// begin with status_msg; commits every 1000 groups and at the end.
void Fn_DupFinder(Db& db, Reporter& reporter, int64_t filesize_min, const std::string& status_msg = "");
