// The checks that keep a delete or an archive from leaving a content without
// a copy: the file still is what its row records, the other recorded copy
// that will stay (a different file that exists as recorded), and the
// byte-for-byte comparison of the two right before a removal.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/file_handle.h"
#include "platform/file_status.h"
#include "platform/pinned_path.h"
#include "store/value.h"

namespace store {
class Db;
}  // namespace store

namespace cleanup {

// A file's entry on disk as its target_file row records it: a regular
// file (no link) with the row's size and modification time.
bool matches_record(const platform::FileStatus& st, const store::Value& filesize, const store::Value& modifytime);

// A verified partner: the entry and an open handle on its content.
struct Partner {
  std::string path;
  platform::PinnedEntry entry;
  platform::FileHandle content;
  platform::FileStatus st;
};

// Looks, among the other rows of `digest` that this run has not removed,
// for a copy that exists as recorded and is not the same file as `self`
// (another device or inode), and opens it for reading. False when there is
// none.
bool find_partner(store::Db& db, const std::string& path, const store::Value& digest, const platform::FileStatus& self,
                  const std::set<std::string>& removed, Partner& out);

// True when another row of `digest` that this run has not removed is
// reached on disk as the very file `self` (a hard link, a bind mount, a
// folder mounted twice): two names of one file are no two copies.
bool another_row_is_the_same_file(store::Db& db, const std::string& path, const store::Value& digest,
                                  const platform::FileStatus& self, const std::set<std::string>& removed);

// Compares the two open files byte for byte from their start, stopping at
// the first difference; a read error counts as a difference. `progress` is
// called with the bytes compared so far after every chunk.
bool same_content(const platform::FileHandle& a, const platform::FileHandle& b,
                  const std::function<void(int64_t)>& progress);

}  // namespace cleanup
