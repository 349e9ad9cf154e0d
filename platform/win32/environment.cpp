// Environment variables: the process's block and the C runtime's copy.
#include "platform/environment.h"

#include <windows.h>

#include <cstdlib>

#include "platform/win32/wide.h"

namespace platform {

using namespace win32;

std::optional<std::string> environment_variable(const std::string& name) {
  const std::wstring wname = to_wide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD n = GetEnvironmentVariableW(wname.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) return std::nullopt;  // not set, or empty
    if (n < value.size()) {
      value.resize(n);
      return to_utf8(value);
    }
    value.resize(n);
  }
}

void set_environment_variable(const std::string& name, const std::string& value) {
  const std::wstring wname = to_wide(name);
  const std::wstring wvalue = to_wide(value);
  // The process's block is what started programs inherit; the C runtime
  // keeps a copy of its own that getenv (and Tcl) read.
  SetEnvironmentVariableW(wname.c_str(), wvalue.c_str());
  _wputenv_s(wname.c_str(), wvalue.c_str());
}

}  // namespace platform
