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

namespace store {
class Db;
struct Reporter;
}  // namespace store

namespace cleanup {

struct RelatedFolder {
  int64_t shared_size = 0;   // one copy of each shared digest, summed
  int64_t shared_count = 0;  // number of shared digests
  std::string shared_rate;   // shared size ÷ own size, "38%"
  std::string key;           // the folder's key
  store::Value own_size;     // own files' size, absent when none
};

// The ratio text: shared ÷ own as a whole percentage, halves to even; "0%"
// when own is 0 or absent.
std::string related_rate(const store::Value& shared, const store::Value& own);

// Works out the entries for main_folder with its progress texts (start text,
// then every 100 candidates and after the last, each followed by a commit),
// sorted greatest first. Returns nothing when overtaken after a redraw.
std::optional<std::vector<RelatedFolder>> related_folders(store::Db& db, store::Reporter& rep,
                                                          const std::string& main_folder, int64_t filesize_min,
                                                          const Overtaken& overtaken);

// Descending order: shared size, shared count, ratio text, folder key.
void sort_related(std::vector<RelatedFolder>& entries);

}  // namespace cleanup
