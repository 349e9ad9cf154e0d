// No-replace moves: a rename that never replaces, else a copy linked to its
// name once complete, through pinned folder handles.
#include "cleanup/file_move.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_access.h"
#include "platform/file_copy.h"
#include "platform/platform.h"
#include "store/error_text.h"

namespace cleanup {

using platform::FileHandle;
using platform::FileStatus;
using platform::PinnedEntry;

namespace {

// The reason for the user in *error, the call and the system's English
// text on standard error.
bool fail(std::string* error, const std::string& what, int err, const std::string& reason) {
  std::fprintf(stderr, "twinsweep: %s: %s\n", what.c_str(), std::strerror(err));
  if (error) *error = reason;
  errno = err;
  return false;
}

bool fail(std::string* error, const std::string& what, int err) {
  return fail(error, what, err, store::errno_text(err));
}

// A failure whose English detail is on standard error already.
bool give_reason(std::string* error, int err) {
  if (error) *error = store::errno_text(err);
  errno = err;
  return false;
}

bool copy_then_remove(const PinnedEntry& src, const FileStatus& st, const FileHandle& to, const std::string& name,
                      std::string* error) {
  FileStatus now;
  FileHandle in = platform::open_entry_for_reading(src, &now);
  if (!in) return fail(error, "open " + src.name, errno);
  if (!platform::same_file(now, st)) return fail(error, src.name + " was replaced", EAGAIN, store::kReplacedText);
  if (!platform::copy_to_new_name(in, now, to, name)) return give_reason(error, errno);
  // The source goes only while its name still holds the file just copied.
  FileStatus again;
  int err = 0;
  std::string reason;
  // Each failed step keeps its own errno, so two branches read alike.
  // NOLINTNEXTLINE(bugprone-branch-clone)
  if (!platform::stat_entry(src, again)) {
    err = errno;
  } else if (!platform::same_file(again, now)) {
    err = EAGAIN;
    reason = store::kReplacedText;
  } else if (!platform::unlink_entry(src)) {
    err = errno;
  } else {
    return true;
  }
  platform::remove_in(to, name);
  return fail(error, "remove " + src.name, err, reason.empty() ? store::errno_text(err) : reason);
}

// The target folder of an archive or a move: the folder the user chose,
// links followed as for any folder name the user gives.
FileHandle open_target_folder(const std::string& folder, std::string* error) {
  FileHandle fd = platform::open_folder(folder);
  if (!fd) fail(error, "folder " + folder, errno);
  return fd;
}

}  // namespace

bool move_entry_no_replace(const PinnedEntry& src, const FileStatus& st, const FileHandle& to, const std::string& name,
                           std::string* error) {
  if (platform::rename_entry_no_replace(src, to, name)) return true;
  const int err = errno;
  // Across file systems, or where the file system does not know the flag,
  // the copy keeps the same promise.
  if (err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP)
    return copy_then_remove(src, st, to, name, error);
  return fail(error, "rename " + src.name + " to " + name, err);
}

bool move_no_replace(const std::string& src, const std::string& dst, std::string* error) {
  PinnedEntry e;
  if (!platform::pin_entry(src, e)) return fail(error, "folder of " + src, errno);
  FileStatus st;
  if (!platform::stat_entry(e, st)) return fail(error, "stat " + src, errno);
  if (!st.is_regular()) return fail(error, src + " is not a regular file", EINVAL, store::kNotRegularFileText);
  FileHandle to = open_target_folder(platform::dir_name(dst), error);
  if (!to) return false;
  return move_entry_no_replace(e, st, to, platform::base_name(dst), error);
}

bool archive_move(const PinnedEntry& src, const FileStatus& st, const std::string& purge_dir, std::string* error) {
  if (!st.is_regular()) return fail(error, src.name + " is not a regular file", EINVAL, store::kNotRegularFileText);
  FileHandle to = open_target_folder(purge_dir, error);
  if (!to) return false;
  FileStatus there;
  if (platform::status_in(to, src.name.c_str(), platform::Links::no_follow, there))
    return fail(error, platform::join(purge_dir, src.name) + " exists", EEXIST);
  return move_entry_no_replace(src, st, to, src.name, error);
}

bool archive_move(const std::string& src, const std::string& purge_dir, std::string* error) {
  PinnedEntry e;
  if (!platform::pin_entry(src, e)) return fail(error, "folder of " + src, errno);
  FileStatus st;
  if (!platform::stat_entry(e, st)) return fail(error, "stat " + src, errno);
  return archive_move(e, st, purge_dir, error);
}

}  // namespace cleanup
