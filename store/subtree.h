// The subtree rule: a folder key lies in the subtree of prefix when it begins
// with prefix. "%" and "_" are plain characters of folder names. Where the
// file system ignores the case of ASCII letters (Windows), A-Z and a-z match
// each other; elsewhere every byte must be equal.
//
// In SQL the rule is a half-open range on the key, so that SQLite reads it
// through the index on the column: column >= prefix and column < prefix with
// its last character raised by one. Ignoring case, the range is widened to
// hold every case variant (from the upper-case to the lower-case form) and a
// LIKE pattern, which compares ASCII letters without regard to case exactly
// as the rule does, picks the matching keys inside it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"
#include "store/value.h"

namespace store {

enum class LetterCase {
  exact,          // every byte equal
  ascii_ignored,  // A-Z equal to a-z, every other byte equal
};

// The rule of this system's file system.
inline constexpr LetterCase kFolderLetterCase =
    platform::kFoldersIgnoreCase ? LetterCase::ascii_ignored : LetterCase::exact;

// The test on column: "COLUMN >= ? and COLUMN < ?", ignoring case followed
// by " and COLUMN like ? escape '!'". With first_number > 0 its placeholders
// are numbered from it ("?2", "?3" ...), for statements that bind the test
// more than once.
std::string subtree_sql(const std::string& column, int first_number = 0, LetterCase rule = kFolderLetterCase);

// The values to bind for subtree_sql, in order. exact_head: the number of
// leading bytes that every key the query reaches shares exactly with prefix
// (what a level filter guarantees); ignoring case, the range then stays as
// narrow as that exact part allows.
Row subtree_params(const std::string& prefix, size_t exact_head = 0, LetterCase rule = kFolderLetterCase);

// The same test on a text in C++.
bool in_subtree(const std::string& key, const std::string& prefix, LetterCase rule);

}  // namespace store
