// Folder listing with entry types, and Unicode lower-case names.
#include "scan/folder_listing.h"

#include "platform/dir_list.h"
#include "platform/file_access.h"
#include "platform/platform.h"
#include "scan/folder_content.h"
#include "store/error_text.h"
#include "store/format.h"
#include "store/reporter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace scan {

namespace {

// A target that is gone, or a chain of links that never ends, only makes
// the entry neither folder nor file.
bool target_missing(int err) { return err == ENOENT || err == ENOTDIR || err == ELOOP; }

}  // namespace

// Works in two steps: the type the listing gives, or a no-follow lookup where it gives none, then
// a lookup that follows links, for links and for files whose size is wanted. Both go through the
// open handle `dir`, so an entry is found by its name alone.
std::vector<FolderEntry> list_folder(const std::string& folder, bool need_size) {
  platform::FileHandle dir;
  const std::vector<platform::DirEntry> listing = platform::list_dir(folder, &dir);
  using platform::FileType;
  std::vector<FolderEntry> out;
  out.reserve(listing.size());
  for (const platform::DirEntry& de : listing) {
    const std::string& name = de.name;
    FolderEntry e;
    e.name = name;
    FileType type = de.type;
    if (type == FileType::unknown) {
      platform::FileStatus lst;
      if (!platform::status_in(dir, de.name.c_str(), platform::Links::no_follow, lst)) {
        // Tested before errno is stored: an entry deleted meanwhile is dropped without an error,
        // while another failure keeps the entry with its name and error only.
        if (errno == ENOENT) continue;  // gone since the listing
        e.error = errno;
        out.push_back(std::move(e));
        continue;
      }
      type = lst.type;
      if (type == FileType::regular) e.size = lst.size;
    }
    e.is_junction = de.junction;
    // Describes the entry itself, while is_dir and is_file below describe its target: a link to a
    // folder has both is_link and is_dir set.
    e.is_link = type == FileType::symlink && !e.is_junction;
    if (type == FileType::directory) {
      e.is_dir = true;
    } else if (type == FileType::symlink || (type == FileType::regular && need_size)) {
      platform::FileStatus st;
      if (!platform::status_in(dir, de.name.c_str(), platform::Links::follow, st)) {
        // With a missing target the entry is still returned, with is_dir, is_file and error all
        // unset; callers have to expect that.
        if (!target_missing(errno)) e.error = errno;
      } else {
        e.is_dir = st.is_directory();
        e.is_file = st.is_regular();
        if (e.is_file) e.size = st.size;
      }
    } else if (type == FileType::regular) {
      e.is_file = true;
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::string lower_name(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // No increment here: an undecodable byte advances i by one, a decoded character by its n bytes.
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    size_t n = platform::utf8_decode(s, i, cp);
    if (!n) {
      out += s[i++];
      continue;
    }
    i += n;
    if (cp < 0x80) {
      // ASCII is mapped without the Unicode lookup: 'A' (65) becomes 'a' (97).
      out += static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp);
    } else {
      platform::utf8_append(platform::lower_case(cp), out);
    }
  }
  return out;
}

std::string unreadable_entry_subject(const std::string& path, int err) {
  std::fprintf(stderr, "twinsweep: %s: %s\n", path.c_str(), std::strerror(err));
  return store::log_subject(platform::escape_invalid_utf8(path), store::errno_text(err));
}

std::vector<std::string> drive_names() { return platform::drives(); }

std::vector<std::string> subfolder_names(store::Reporter& reporter, const std::string& path) {
  std::vector<std::string> names;
  for (auto& e : list_folder(path, false)) {
    if (e.error) reporter.log("扫描目录", "失败", unreadable_entry_subject(platform::join(path, e.name), e.error));
    else if (e.is_dir) names.push_back(std::move(e.name));
  }
  return names;
}

void sort_names(std::vector<std::string>& names) {
  // Each name is paired with its sort key, so the key is computed once per name and equal keys
  // fall back to the name: "b", "a", "A" become "A", "a", "b". The names are moved out here and
  // moved back after the sort.
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(names.size());
  // By the name as shown, so that both panes put a name with stray bytes
  // in the same place.
  for (auto& n : names) pairs.emplace_back(lower_name(platform::escape_invalid_utf8(n)), std::move(n));
  // std::string compares bytes as unsigned, which is code point order for UTF-8.
  std::sort(pairs.begin(), pairs.end());
  for (size_t i = 0; i < pairs.size(); ++i) names[i] = std::move(pairs[i].second);
}

}  // namespace scan
