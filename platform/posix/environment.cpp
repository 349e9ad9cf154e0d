// Environment variables through getenv and setenv.
#include "platform/environment.h"

#include <stdlib.h>

namespace platform {

// Reads and sets variables of the process's environment; one set to an empty text reads as absent,
// and setting replaces an existing value.
std::optional<std::string> environment_variable(const std::string& name) {
  const char* v = ::getenv(name.c_str());
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

void set_environment_variable(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace platform
