// The process's environment variables.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The variable's value; none when it is not set or empty.
std::optional<std::string> environment_variable(const std::string& name);

// Sets the variable for this process and the ones it starts, replacing
// any value it had.
void set_environment_variable(const std::string& name, const std::string& value);

}  // namespace platform
