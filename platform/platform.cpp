// POSIX implementation of the platform layer.
#include "platform/platform.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

// Answers questions about paths, the environment, time and UTF-8 text with POSIX calls, and keeps
// no state of its own between calls. Paths are cut into components and rebuilt with join and
// dir_name. real_path asks the system first and falls back on resolve, which hands over to
// abs_path where the path stops existing. Relative input depends on the process's working folder
// at the time of the call. Validation and escaping of text both rest on utf8_decode.
extern char** environ;

namespace platform {

std::string systemtype() {
  struct utsname u {};
  if (uname(&u) != 0) return "Unknown";
  return u.sysname;
}

std::vector<std::string> drives() { return {"/"}; }

std::string drive_root(const std::string& drive) {
  if (!drive.empty() && drive.back() == kPathSeparator[0]) return drive;
  return drive + kPathSeparator;
}

std::string home_folder() {
  // An empty HOME counts as unset and falls through to the passwd entry.
  if (const char* h = getenv("HOME"); h && *h) return h;
  if (struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::string current_dir() {
  std::string buf(PATH_MAX, '\0');
  while (!getcwd(buf.data(), buf.size())) {
    // ERANGE only means the buffer is too small, so it is doubled and the call repeated; other
    // errors throw.
    if (errno != ERANGE) throw std::system_error(errno, std::generic_category(), "getcwd");
    buf.resize(buf.size() * 2);
  }
  // The buffer is padded with NULs; without this cut they would stay part of the returned string.
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

void change_dir(const std::string& path) {
  if (chdir(path.c_str()) != 0) throw std::system_error(errno, std::generic_category(), "chdir " + path);
}

// Runs of separators and those at either end give no empty components: "/a//b/" yields "a" and
// "b".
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

// Works on the text alone: "/a/l/.." becomes "/a" even when l is a link to somewhere else.
std::string abs_path(const std::string& path) {
  std::string p = path;
  if (p.empty() || p[0] != '/') p = join(current_dir(), p);
  std::vector<std::string> out;
  for (auto& c : split_components(p)) {
    if (c == ".") continue;
    if (c == "..") {
      // At the root ".." has nothing to remove, so "/../a" gives "/a".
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
      // done holds no links by now, so cutting its last component gives the true parent; at "/" it
      // stays "/".
      done = dir_name(done);
      continue;
    }
    std::string next = join(done, c);
    struct stat st {};
    // lstat, not stat: the link itself must be seen here, even when its target is missing.
    if (lstat(next.c_str(), &st) != 0) {
      // Not there: the rest is kept as written, only normalised.
      return abs_path(with_rest(next, i + 1));
    }
    if (S_ISLNK(st.st_mode)) {
      std::string target(PATH_MAX, '\0');
      ssize_t n = readlink(next.c_str(), target.data(), target.size());
      if (n <= 0) return abs_path(with_rest(next, i + 1));
      target.resize(n);
      // The walk starts again from the root, since the target may hold links or ".." itself. With
      // l in /a pointing to "../b", "/a/l/x" becomes "/a/../b/x" and then "/b/x".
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
  // realpath fails when a component is missing; resolve then follows the links in the part that
  // does exist.
  if (realpath(a.c_str(), buf)) return buf;
  return resolve(a, 0);
}

// A trailing separator leaves an empty name: "/a/b/" gives "".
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
  // readlink returns a length and writes no NUL, so the length sets the string's end.
  buf.resize(n);
  return dir_name(real_path(buf));
}

// A link whose target is missing counts as not existing, because stat follows it.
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

double mtime_seconds(const struct stat& st) {
  // At around 1.7e9 seconds a double moves in steps of about 0.24 microseconds, so times closer
  // than that can come out equal.
  return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
}

std::string local_time_text(std::time_t t) {
  struct tm tmv {};
  localtime_r(&t, &tmv);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tmv);
  return buf;
}

std::string local_time_text() { return local_time_text(std::time(nullptr)); }

bool open_with_desktop(const std::string& target) {
  // Double fork: the intermediate child spawns the opener and exits at once,
  // so the opener is never our child and leaves no zombie behind.
  pid_t mid = fork();
  if (mid < 0) return false;
  if (mid == 0) {
    // A new session detaches the opener from the caller's terminal.
    setsid();
    const char* argv[] = {"xdg-open", target.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice. The code carries the spawn's result to waitpid.
    _exit(rc == 0 ? 0 : 1);
  }
  int st = 0;
  while (waitpid(mid, &st, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

// i must be below s.size(): at the end the string's closing NUL would pass as a character of
// length 1.
size_t utf8_decode(const std::string& s, size_t i, char32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned c = b(i);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t n;
  char32_t min;
  if ((c & 0xE0) == 0xC0) n = 2, min = 0x80;
  else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800;
  else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000;
  else return 0;
  if (i + n > s.size()) return 0;
  // Keeps the lead byte's payload bits. For E2 82 AC, n is 3 and the mask 0x0F leaves 2; the next
  // bytes make it 0x82, then 0x20AC.
  cp = c & (0xFF >> (n + 1));
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // min refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values above
  // 0x10FFFF are not valid UTF-8 either.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// cp is not checked: a surrogate would come out as three bytes that utf8_decode refuses.
void utf8_append(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

static size_t utf8_len(const std::string& s, size_t i) {
  char32_t cp = 0;
  return utf8_decode(s, i, cp);
}

size_t utf8_length(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) {
    const size_t len = utf8_len(s, i);
    i += len ? len : 1;
  }
  return n;
}

bool is_valid_utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = utf8_len(s, i);
    if (!n) return false;
    i += n;
  }
  return true;
}

std::string escape_invalid_utf8(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    size_t n = utf8_len(s, i);
    if (n) {
      out.append(s, i, n);
      i += n;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(s[i]));
      out += buf;
      // Moves on by a single byte, so a valid character right after a broken one is kept: E2 41
      // becomes "\xe2A".
      ++i;
    }
  }
  return out;
}

}  // namespace platform
