// Tests run as root in CI, and root reads every file whatever its mode. This
// guard drops the capabilities that bypass file permissions from the
// process's effective set while it lives, so that a file or folder with mode
// 000 really cannot be read or listed. The permitted set keeps them, so
// they come back when the guard ends.
#pragma once

class PermissionsEnforced {
 public:
  PermissionsEnforced();
  ~PermissionsEnforced();
  PermissionsEnforced(const PermissionsEnforced&) = delete;
  PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;
};

// True when mode-000 files cannot be read by this process (checked by
// trying), so a test can skip itself where the guard cannot take effect.
bool permissions_are_enforced();
