// The marker stored in target_file.hashchecksum for a file whose digest
// could not be made: it names no content, so it never makes a duplicate.
#pragma once

#include <string>

#include "store/value.h"

namespace store {

inline const std::string kFailedDigest = "error";

// True for a stored digest that is the failure marker.
inline bool is_failed_digest(const Value& digest) {
  return is_text(digest) && std::get<std::string>(digest) == kFailedDigest;
}

}  // namespace store
