// Dropping and restoring the permission-bypassing capabilities.
#include "tests/support/permissions.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace {
// Switches three capability bits in the calling thread's effective set through the raw capget and
// capset calls, and separately probes whether file modes really bind.
constexpr unsigned kBypass = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Version 3 spreads the bits over two 32-bit structs, so data needs two elements.
bool get_caps(__user_cap_data_struct data[2]) {
  __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &hdr, data) == 0;
}

void set_effective(bool with_bypass) {
  __user_cap_data_struct data[2]{};
  if (!get_caps(data)) return;
  // Only permitted bits can be raised; without them this adds nothing.
  if (with_bypass) data[0].effective |= (data[0].permitted & kBypass);
  else data[0].effective &= ~kBypass;
  __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
  syscall(SYS_capset, &hdr, data);
}
}  // namespace

PermissionsEnforced::PermissionsEnforced() { set_effective(false); }
PermissionsEnforced::~PermissionsEnforced() { set_effective(true); }

bool permissions_are_enforced() {
  char tmpl[] = "/tmp/twinsweep-perm-XXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) return false;
  close(fd);
  chmod(tmpl, 0);
  // Mode 0 refuses even the file's owner, so a successful open means the check was bypassed.
  int r = open(tmpl, O_RDONLY);
  bool enforced = r < 0;
  if (r >= 0) close(r);
  unlink(tmpl);
  return enforced;
}
