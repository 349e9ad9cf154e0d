// Paths on POSIX systems: the working folder, absolute and real paths, the
// parts of a path, the program's folder, and whether a path exists.
#include "platform/platform.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

std::string current_dir() {
  std::string buf(PATH_MAX, '\0');
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) throw std::system_error(errno, std::generic_category(), "getcwd");
    buf.resize(buf.size() * 2);
  }
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

void change_dir(const std::string& path) {
  if (chdir(path.c_str()) != 0) throw std::system_error(errno, std::generic_category(), "chdir " + path);
}

static std::vector<std::string> split_components(const std::string& p) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    if (j > i) parts.push_back(p.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

std::string abs_path(const std::string& path) {
  std::string p = path;
  if (p.empty() || p[0] != '/') p = join(current_dir(), p);
  std::vector<std::string> out;
  for (auto& c : split_components(p)) {
    if (c == ".") continue;
    if (c == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(c);
  }
  std::string r;
  for (auto& c : out) r += "/" + c;
  return r.empty() ? "/" : r;
}

// Resolves links component by component, as far as the path exists. A ".."
// applies to the folder reached so far, after the links before it are
// resolved, as the system itself resolves paths.
static std::string resolve(const std::string& absolute, int depth) {
  if (depth > 40) return abs_path(absolute);  // a link loop: keep the path as written
  std::string done = "/";
  auto parts = split_components(absolute);
  auto with_rest = [&](std::string base, size_t from) {
    for (size_t k = from; k < parts.size(); ++k) base = join(base, parts[k]);
    return base;
  };
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& c = parts[i];
    if (c == ".") continue;
    if (c == "..") {
      done = dir_name(done);
      continue;
    }
    std::string next = join(done, c);
    struct stat st {};
    if (lstat(next.c_str(), &st) != 0) {
      // Not there: the rest is kept as written, only normalised.
      return abs_path(with_rest(next, i + 1));
    }
    if (S_ISLNK(st.st_mode)) {
      std::string target(PATH_MAX, '\0');
      ssize_t n = readlink(next.c_str(), target.data(), target.size());
      if (n <= 0) return abs_path(with_rest(next, i + 1));
      target.resize(n);
      return resolve(with_rest(target[0] == '/' ? target : join(done, target), i + 1), depth + 1);
    }
    done = next;
  }
  return done;
}

std::string real_path(const std::string& path) {
  // Made absolute without touching "..": a ".." after a link means the
  // link target's parent, which only the resolution can tell.
  std::string a = (!path.empty() && path[0] == '/') ? path : join(current_dir(), path);
  char buf[PATH_MAX];
  if (realpath(a.c_str(), buf)) return buf;
  return resolve(a, 0);
}

std::string base_name(const std::string& path) {
  size_t i = path.find_last_of('/');
  return i == std::string::npos ? path : path.substr(i + 1);
}

std::string dir_name(const std::string& path) {
  size_t i = path.find_last_of('/');
  if (i == std::string::npos) return "";
  if (i == 0) return "/";
  return path.substr(0, i);
}

std::string join(const std::string& a, const std::string& b) {
  if (!b.empty() && b[0] == '/') return b;
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

std::string executable_folder() {
  std::string buf(PATH_MAX, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) return current_dir();
  buf.resize(n);
  return dir_name(real_path(buf));
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

bool is_dir(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
