// The desktop's opener on POSIX systems: xdg-open, detached.
#include "platform/platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {

bool open_with_desktop(const std::string& target) {
  // Double fork: the intermediate child spawns the opener and exits at once,
  // so the opener is never our child and leaves no zombie behind.
  pid_t mid = fork();
  if (mid < 0) return false;
  if (mid == 0) {
    setsid();
    const char* argv[] = {"xdg-open", target.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    _exit(rc == 0 ? 0 : 1);
  }
  int st = 0;
  while (waitpid(mid, &st, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

}  // namespace platform
