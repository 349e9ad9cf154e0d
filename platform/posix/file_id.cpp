// File identities through stat.
#include "platform/file_id.h"

#include <sys/stat.h>

#include "platform/posix/stat_convert.h"

namespace platform {

// Follows links before taking the identity, so a link and its target give the same one.
std::optional<FileId> file_id_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return posix::file_id(st);
}

}  // namespace platform
