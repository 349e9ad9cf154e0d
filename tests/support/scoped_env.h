// Sets (or, with none, unsets) an environment variable for one scope.
#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"

#include <stdlib.h>

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value)
      : name_(name), old_(platform::environment_variable(name)) {
    set(value);
  }
  ~ScopedEnv() { set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      platform::set_environment_variable(name_, *value);
    } else {
#ifdef _WIN32
      _putenv_s(name_, "");  // an empty value removes the variable (also the system's copy)
#else
      unsetenv(name_);
#endif
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};
