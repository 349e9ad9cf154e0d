// The related folders of a main folder without a window: the candidate
// folders that hold copies of the main folder's counted duplicates, what each
// shares with the main folder's subtree, its own size, the ratio and the order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cleanup/master_listing.h"
#include "store/value.h"

class Db;
struct Reporter;

struct RelativeEntry {
  int64_t path_dup_size = 0;           // one copy of each shared digest, summed
  int64_t path_count = 0;              // number of shared digests
  std::string relative_path_dup_rate;  // "38%"
  std::string path_name;               // the folder's key
  Value path_size;                     // own files' size, absent when none
};

// The ratio text: shared ÷ own as a whole percentage, halves to even; "0%"
// when own is 0 or absent.
std::string relative_rate(const Value& shared, const Value& own);

// Works out the entries for main_folder with its progress texts (start text,
// then every 100 candidates and after the last, each followed by a commit),
// sorted greatest first. Returns nothing when overtaken after a redraw.
std::optional<std::vector<RelativeEntry>> relative_compute(Db& db, Reporter& rep, const std::string& main_folder,
                                                           int64_t filesize_min, const Overtaken& overtaken);

// Descending order: shared size, shared count, ratio text, folder key.
void relative_sort(std::vector<RelativeEntry>& entries);
