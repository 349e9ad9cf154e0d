// Path levels of a folder key and the level filter built from them.
#include "store/pathlevel.h"

#include <vector>

#include "platform/platform.h"
#include "store/folder_key.h"

namespace store {

PathLevel path_level(const std::string& pathname) {
  const std::string& sep = platform::kPathSeparator;
  const size_t depth = separator_count(pathname);

  // The first four parts between separators: the drive and the first three
  // folder names; deeper names never make a level key of their own.
  std::vector<std::string> part;
  size_t from = 0;
  while (part.size() < 4) {
    size_t at = pathname.find(sep, from);
    if (at == std::string::npos) {
      part.push_back(pathname.substr(from));
      break;
    }
    part.push_back(pathname.substr(from, at - from));
    from = at + sep.size();
  }
  part.resize(4);

  PathLevel pl;
  if (depth > 1) {
    pl.l1 = part[0] + sep + part[1] + sep;
    pl.level = 1;
  }
  if (depth > 2) {
    pl.l2 = *pl.l1 + part[2] + sep;
    pl.level = 2;
  }
  if (depth > 3) {
    pl.l3 = *pl.l2 + part[3] + sep;
    pl.level = 3;
  }
  if (depth > 4) {
    // The third folder's name once more, so every folder four or more
    // levels deep below one level-3 folder shares one level-4 key.
    pl.l4 = *pl.l3 + part[3] + sep;
    pl.level = 4;
  }
  return pl;
}

PathLevelWhere path_level_where(const std::string& path_name) {
  PathLevel pl = path_level(path_name);
  switch (pl.level) {
    case 1: return {"pathnamel1 = ? and ", pl.l1, pl.l1->size()};
    case 2: return {"pathnamel2 = ? and ", pl.l2, pl.l2->size()};
    case 3: return {"pathnamel3 = ? and ", pl.l3, pl.l3->size()};
    case 4: return {"pathnamel4 = ? and ", pl.l4, pl.l3->size()};
    default: return {};
  }
}

Row PathLevelWhere::params(const Row& rest) const {
  Row all;
  all.reserve(rest.size() + 1);
  if (value) all.emplace_back(*value);
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

}  // namespace store
