// No-replace moves: renameat2(RENAME_NOREPLACE), else a copy linked to its
// name once complete, through pinned folder handles.
#include "cleanup/file_move.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_copy.h"
#include "platform/platform.h"
#include "store/error_text.h"

namespace cleanup {

using platform::PinnedEntry;
using platform::UniqueFd;

namespace {

// The reason for the user in *error, the call and the system's English
// text on standard error.
bool fail(std::string* error, const std::string& what, int err, const std::string& reason) {
  std::fprintf(stderr, "twinsweep: %s: %s\n", what.c_str(), std::strerror(err));
  if (error) *error = reason;
  errno = err;
  return false;
}

bool fail(std::string* error, const std::string& what, int err) { return fail(error, what, err, store::errno_text(err)); }

// A failure whose English detail is on standard error already.
bool give_reason(std::string* error, int err) {
  if (error) *error = store::errno_text(err);
  errno = err;
  return false;
}

bool copy_then_remove(const PinnedEntry& src, const struct stat& st, int to, const std::string& name,
                      std::string* error) {
  struct stat now{};
  UniqueFd in = platform::open_entry_for_reading(src, &now);
  if (!in) return fail(error, "open " + src.name, errno);
  if (!platform::same_file(now, st)) return fail(error, src.name + " was replaced", EAGAIN, store::kReplacedText);
  if (!platform::copy_to_new_name(in.get(), now, to, name)) return give_reason(error, errno);
  // The source goes only while its name still holds the file just copied.
  struct stat again{};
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
  ::unlinkat(to, name.c_str(), 0);
  return fail(error, "remove " + src.name, err, reason.empty() ? store::errno_text(err) : reason);
}

// The target folder of an archive or a move: the folder the user chose,
// links followed as for any folder name the user gives.
UniqueFd open_target_folder(const std::string& folder, std::string* error) {
  UniqueFd fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd) fail(error, "folder " + folder, errno);
  return fd;
}

}  // namespace

bool move_entry_no_replace(const PinnedEntry& src, const struct stat& st, int to, const std::string& name,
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
  struct stat st{};
  if (!platform::stat_entry(e, st)) return fail(error, "stat " + src, errno);
  if (!S_ISREG(st.st_mode)) return fail(error, src + " is not a regular file", EINVAL, store::kNotRegularFileText);
  UniqueFd to = open_target_folder(platform::dir_name(dst), error);
  if (!to) return false;
  return move_entry_no_replace(e, st, to.get(), platform::base_name(dst), error);
}

bool archive_move(const PinnedEntry& src, const struct stat& st, const std::string& purge_dir, std::string* error) {
  if (!S_ISREG(st.st_mode)) return fail(error, src.name + " is not a regular file", EINVAL, store::kNotRegularFileText);
  UniqueFd to = open_target_folder(purge_dir, error);
  if (!to) return false;
  struct stat there{};
  if (::fstatat(to.get(), src.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
    return fail(error, purge_dir + "/" + src.name + " exists", EEXIST);
  return move_entry_no_replace(src, st, to.get(), src.name, error);
}

bool archive_move(const std::string& src, const std::string& purge_dir, std::string* error) {
  PinnedEntry e;
  if (!platform::pin_entry(src, e)) return fail(error, "folder of " + src, errno);
  struct stat st{};
  if (!platform::stat_entry(e, st)) return fail(error, "stat " + src, errno);
  return archive_move(e, st, purge_dir, error);
}

}  // namespace cleanup
