// A file's identity: its device and inode (on Windows its volume serial
// number and file index). Two paths name the same file or folder exactly
// when their identities are equal, also through a link, a second (hard)
// name or a bind mount.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace platform {

struct FileId {
  uint64_t dev = 0;
  uint64_t ino = 0;
  bool operator==(const FileId&) const = default;
};

// The identity of what the path names, links followed; none when it cannot
// be read (it does not exist, say).
std::optional<FileId> file_id_of(const std::string& path);

struct FileIdHash {
  size_t operator()(const FileId& id) const noexcept {
    return static_cast<size_t>(id.ino * 0x9e3779b97f4a7c15ull ^ id.dev);
  }
};

using FileIdSet = std::unordered_set<FileId, FileIdHash>;

}  // namespace platform
