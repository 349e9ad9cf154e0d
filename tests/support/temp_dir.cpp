// Temporary folders for tests.
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/platform.h"

namespace fs = std::filesystem;

// Creates a uniquely named folder and hands out paths inside it; destruction restores owner access
// throughout before deleting the tree.
TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "twinsweep-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = platform::real_path(tmpl);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make everything writable and enterable first, so unreadable test
  // folders go too.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Changing permissions follows links, so a link could alter a target outside the folder. A
    // directory gets its access here, before increment descends into it.
    if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The walk does not visit its own starting folder.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& rel, const std::string& content) const {
  fs::path p = fs::path(path_) / rel;
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the content is flushed before the
  // path is returned.
  std::ofstream(p, std::ios::binary) << content;
  return p.string();
}

std::string TempDir::mkdir(const std::string& rel) const {
  fs::path p = fs::path(path_) / rel;
  fs::create_directories(p);
  return p.string();
}
