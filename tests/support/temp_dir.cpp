// Temporary folders for tests.
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/platform.h"
#include "tests/support/test_files.h"

#ifdef _WIN32
#include <process.h>
#else
#include <stdlib.h>
#endif

namespace fs = std::filesystem;
using test_files::fs_path;

namespace {
#ifdef _WIN32
// Windows has no mkdtemp: a random name under the user's temporary folder,
// created with a call that fails when the name is taken.
std::string make_unique_folder() {
  const fs::path base = fs::temp_directory_path();
  // The process id keeps parallel test programs apart (mingw's
  // random_device may give every process the same numbers).
  static unsigned counter = 0;
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = "twinsweep-test-" + std::to_string(_getpid()) + "-" + std::to_string(++counter) + "-" +
                             std::to_string(rd() % 1000000u);
    std::error_code ec;
    const fs::path p = base / fs_path(name);
    if (fs::create_directory(p, ec)) return test_files::utf8_of(p);
  }
  throw std::runtime_error("no temporary folder could be made");
}
#else
std::string make_unique_folder() {
  std::string tmpl = (fs::temp_directory_path() / "twinsweep-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}
#endif
}  // namespace

TempDir::TempDir() { path_ = platform::real_path(make_unique_folder()); }

TempDir::~TempDir() {
  std::error_code ec;
  const fs::path root = fs_path(path_);
  // Make everything writable and enterable first, so unreadable test
  // folders go too.
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root, ec);
}

std::string TempDir::operator/(const std::string& rel) const { return test_files::join(path_, rel); }

std::string TempDir::write(const std::string& rel, const std::string& content) const {
  std::string p = *this / rel;
  test_files::write_file(p, content);
  return p;
}

std::string TempDir::mkdir(const std::string& rel) const {
  std::string p = *this / rel;
  test_files::make_dirs(p);
  return p;
}
