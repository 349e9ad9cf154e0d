// The system as TwinSweep sees it on POSIX systems: its name, the one drive,
// the user's home and local time texts.
#include "platform/platform.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/utsname.h>
#include <unistd.h>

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
  if (const char* h = getenv("HOME"); h && *h) return h;
  if (struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::string local_time_text(std::time_t t) {
  struct tm tmv {};
  localtime_r(&t, &tmv);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tmv);
  return buf;
}

std::string local_time_text() { return local_time_text(std::time(nullptr)); }

}  // namespace platform
