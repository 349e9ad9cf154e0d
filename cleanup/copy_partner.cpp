// Partner search, same-file test and content comparison of a delete run.
#include "cleanup/copy_partner.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_io.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/failed_digest.h"

namespace cleanup {

namespace {

// A digest that names a content: the failure marker and an absent digest name none.
bool is_real_digest(const store::Value& digest) { return store::is_text(digest) && !store::is_failed_digest(digest); }

// The column order matters: callers take r[0] as the path and hand r[1] and r[2] to matches_record
// as size and time.
store::Rows other_rows(store::Db& db, const std::string& path, const store::Value& digest) {
  return db.query("select filename, filesize, modifytime from target_file where hashchecksum = ? and filename <> ? ;",
                  {digest, path});
}

}  // namespace

// A null or text value in either column counts as no match, so the file is refused rather than
// guessed at.
bool matches_record(const platform::FileStatus& st, const store::Value& filesize, const store::Value& modifytime) {
  if (!st.is_regular()) return false;
  if (!store::is_int(filesize) || store::as_int(filesize) != st.size) return false;
  double stored = 0;
  if (auto d = std::get_if<double>(&modifytime)) stored = *d;
  else if (store::is_int(modifytime)) stored = static_cast<double>(store::as_int(modifytime));
  else return false;
  // The scan recorded the time with the same function, so an unchanged file
  // gives back the very same number.
  return platform::mtime_seconds(st) == stored;
}

// Takes the first row that passes every check; out is written only then. Its content handle stays
// open, so delete_step compares the file that was checked here, not whatever the name holds later.
bool find_partner(store::Db& db, const std::string& path, const store::Value& digest, const platform::FileStatus& self,
                  const std::set<std::string>& removed, Partner& out) {
  if (!is_real_digest(digest)) return false;
  for (const store::Row& r : other_rows(db, path, digest)) {
    const std::string other = store::as_text(r[0]);
    // A path whose disk step is done can still have its row when the database step failed, so the
    // row alone proves no copy.
    if (removed.count(other)) continue;
    Partner p;
    p.path = other;
    if (!platform::pin_entry(other, p.entry)) continue;
    if (!platform::stat_entry(p.entry, p.st) || !matches_record(p.st, r[1], r[2])) continue;
    // With a and b as hard links to one inode, b would compare equal to a yet be no second copy.
    if (platform::same_file(p.st, self)) continue;
    platform::FileStatus opened;
    p.content = platform::open_entry_for_reading(p.entry, &opened);
    // The name may have been given to another file between the stat and the open.
    if (!p.content || !platform::same_file(opened, p.st)) continue;
    out = std::move(p);
    return true;
  }
  return false;
}

// Compares identity only, without matches_record, so an outdated row still counts. Rows that
// cannot be reached are passed over.
bool another_row_is_the_same_file(store::Db& db, const std::string& path, const store::Value& digest,
                                  const platform::FileStatus& self, const std::set<std::string>& removed) {
  if (!is_real_digest(digest)) return false;
  for (const store::Row& r : other_rows(db, path, digest)) {
    const std::string other = store::as_text(r[0]);
    if (removed.count(other)) continue;
    platform::PinnedEntry e;
    platform::FileStatus st;
    if (platform::pin_entry(other, e) && platform::stat_entry(e, st) && platform::same_file(st, self)) return true;
  }
  return false;
}

// A read or seek error also gives false, which delete_step turns into a refusal. Files of 2.5 MiB
// take three equal chunks, three progress calls, then an empty read that returns true.
bool same_content(const platform::FileHandle& a, const platform::FileHandle& b,
                  const std::function<void(int64_t)>& progress) {
  constexpr size_t kChunk = 1 << 20;
  static thread_local std::vector<char> ba(kChunk), bb(kChunk);
  if (!platform::seek_to_start(a) || !platform::seek_to_start(b)) return false;
  int64_t done = 0;
  for (;;) {
    const size_t na = platform::read_full(a, ba.data(), kChunk);
    const size_t nb = platform::read_full(b, bb.data(), kChunk);
    // The error value must be caught before na serves as a length for memcmp; unequal counts mean
    // one file ended sooner.
    if (na == static_cast<size_t>(-1) || nb == static_cast<size_t>(-1) || na != nb) return false;
    if (na == 0) return true;
    if (std::memcmp(ba.data(), bb.data(), na) != 0) return false;
    done += static_cast<int64_t>(na);
    if (progress) progress(done);
  }
}

}  // namespace cleanup
