// Folder key arithmetic.
#include "store/folder_key.h"

#include "platform/platform.h"

namespace store {

std::string folder_key(const std::string& real_path) {
  if (!real_path.empty() && real_path.back() == platform::kPathSeparator[0]) return real_path;
  return real_path + platform::kPathSeparator;
}

size_t separator_count(const std::string& s) {
  size_t n = 0;
  for (size_t i = s.find(platform::kPathSeparator); i != std::string::npos;
       i = s.find(platform::kPathSeparator, i + platform::kPathSeparator.size()))
    ++n;
  return n;
}

std::string folder_at_depth(std::string folder, size_t depth) {
  size_t n = separator_count(folder);
  while (n > depth) {
    folder.erase(folder.rfind(platform::kPathSeparator));
    --n;
  }
  return folder;
}

std::vector<std::string> folder_and_ancestor_keys(const std::string& folder) {
  std::vector<std::string> keys;
  const std::string& sep = platform::kPathSeparator;
  std::string key;
  size_t from = 0;
  bool first = true;
  for (;;) {
    size_t at = folder.find(sep, from);
    std::string part = folder.substr(from, at == std::string::npos ? std::string::npos : at - from);
    // An empty last part (a root's or a key's trailing separator) names no
    // folder. Empty parts before it stay: a network path's two leading
    // separators ("\\server\share") are both kept in its keys.
    if (first || !part.empty() || at != std::string::npos) {
      key += part + sep;
      keys.push_back(key);
    }
    first = false;
    if (at == std::string::npos) break;
    from = at + sep.size();
  }
  return keys;
}

}  // namespace store
