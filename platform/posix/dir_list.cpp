// Folder listing through readdir.
#include "platform/dir_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "platform/posix/stat_convert.h"

namespace platform {

namespace {

struct DirClose {
  void operator()(DIR* d) const { closedir(d); }
};

FileHandle open_for_listing(const std::string& folder) {
  FileHandle fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) throw std::system_error(errno, std::generic_category(), "opendir " + folder);
  return fd;
}

// The listing's d_type in the platform's terms.
FileType entry_type(unsigned char d_type) {
  switch (d_type) {
    case DT_UNKNOWN: return FileType::unknown;
    case DT_REG: return FileType::regular;
    case DT_DIR: return FileType::directory;
    case DT_LNK: return FileType::symlink;
    default: return FileType::other;
  }
}

// Reads every entry of the open folder `listed`, which it closes.
std::vector<DirEntry> read_entries(FileHandle listed, const std::string& folder) {
  std::unique_ptr<DIR, DirClose> d(fdopendir(listed.native()));
  if (!d) throw std::system_error(errno, std::generic_category(), "opendir " + folder);
  listed.release();  // closedir closes it
  std::vector<DirEntry> out;
  for (;;) {
    errno = 0;
    dirent* e = readdir(d.get());
    if (!e) {
      if (errno) throw std::system_error(errno, std::generic_category(), "readdir " + folder);
      break;
    }
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    out.push_back({n, entry_type(e->d_type)});
  }
  return out;
}

}  // namespace

std::vector<DirEntry> list_dir(const std::string& folder, FileHandle* keep_open) {
  FileHandle fd = open_for_listing(folder);
  // The listing reads through a descriptor of its own when the folder is
  // kept open, so that the one kept stays the caller's after the listing.
  FileHandle listed(keep_open ? ::fcntl(fd.native(), F_DUPFD_CLOEXEC, 0) : fd.release());
  if (!listed) throw std::system_error(errno, std::generic_category(), "opendir " + folder);
  std::vector<DirEntry> out = read_entries(std::move(listed), folder);
  if (keep_open) *keep_open = std::move(fd);
  return out;
}

std::optional<std::vector<DirEntry>> list_dir_once(const std::string& folder, FileIdSet& entered) {
  FileHandle fd = open_for_listing(folder);
  // The identity of the folder opened, not of the path looked up again: one
  // call per folder, and no window for the path to change between the two.
  struct stat st {};
  if (::fstat(fd.native(), &st) != 0) throw std::system_error(errno, std::generic_category(), "fstat " + folder);
  if (!entered.insert(posix::file_id(st)).second) return std::nullopt;
  return read_entries(std::move(fd), folder);
}

FileHandle open_listing(const std::string& folder) { return open_for_listing(folder); }

std::vector<DirEntry> read_listing(const FileHandle& listing, const std::string& folder) {
  // readdir closes what it reads through: a descriptor of its own.
  FileHandle listed(::fcntl(listing.native(), F_DUPFD_CLOEXEC, 0));
  if (!listed) throw std::system_error(errno, std::generic_category(), "opendir " + folder);
  return read_entries(std::move(listed), folder);
}

}  // namespace platform
