// Copy steps shared by the POSIX and the Windows implementation.
#include "platform/copy_steps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform::copy_steps {

bool fail(const std::string& what, int err) {
  std::fprintf(stderr, "twinsweep: %s: %s\n", what.c_str(), std::strerror(err));
  errno = err;
  return false;
}

std::string hidden_name() {
  static std::mt19937_64 rng{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string n = ".twinsweep-copy-";
  for (int i = 0; i < 12; ++i) n += digits[rng() % 36];
  return n;
}

}  // namespace platform::copy_steps
