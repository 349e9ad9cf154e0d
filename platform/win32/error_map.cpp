// The one table from Windows error codes (and NTSTATUS values) to errno.
#include "platform/win32/error_map.h"

#include <windows.h>
#include <winternl.h>

#include <cerrno>

namespace platform::win32 {

namespace {

// Translates Windows error codes and NTSTATUS values to errno values, and sets errno for functions
// that report failure by returning false. A Windows code is searched for in one table; a status is
// tried against a short switch first, then converted to a Windows code and looked up in that same
// table. The failure helpers all store their result through fail_with.
struct Mapping {
  DWORD win;
  int err;
};

constexpr Mapping kErrors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_NOT_READY, ENOENT},  // a drive without its disk
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_PRIVILEGE_NOT_HELD, EPERM},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {1295 /* ERROR_DISK_QUOTA_EXCEEDED */, ENOSPC},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EBUSY},
    {ERROR_BUSY, EBUSY},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
    {681 /* ERROR_STOPPED_ON_SYMLINK */, ELOOP},
    {ERROR_INVALID_NAME, EINVAL},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_NEGATIVE_SEEK, EINVAL},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_NOT_SUPPORTED, EOPNOTSUPP},
    {ERROR_INVALID_FUNCTION, EOPNOTSUPP},
    {ERROR_CALL_NOT_IMPLEMENTED, ENOSYS},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_PIPE_BUSY, EAGAIN},
    {ERROR_OPERATION_ABORTED, EINTR},
    {ERROR_CRC, EIO},
    {ERROR_READ_FAULT, EIO},
    {ERROR_WRITE_FAULT, EIO},
};

}  // namespace

int mapped_errno(unsigned long win_error) {
  for (const Mapping& m : kErrors) {
    if (m.win == win_error) return m.err;
  }
  // No table row holds 0, so it can stand for "not found" and errno_of_error can put EIO in its
  // place.
  return 0;
}

int errno_of_error(unsigned long win_error) {
  const int err = mapped_errno(win_error);
  return err != 0 ? err : EIO;
}

int errno_of_status(int32_t status) {
  // The statuses whose Windows error loses the errno distinction.
  switch (static_cast<uint32_t>(status)) {
    // RtlNtStatusToDosError would make this ERROR_ACCESS_DENIED, and the table EACCES, hiding that
    // the name is a folder.
    case 0xC00000BAu: return EISDIR;     // STATUS_FILE_IS_A_DIRECTORY
    case 0xC0000103u: return ENOTDIR;    // STATUS_NOT_A_DIRECTORY
    case 0xC0000101u: return ENOTEMPTY;  // STATUS_DIRECTORY_NOT_EMPTY
    case 0xC0000035u: return EEXIST;     // STATUS_OBJECT_NAME_COLLISION
    case 0xC00000D4u: return EXDEV;      // STATUS_NOT_SAME_DEVICE
    case 0xC0000121u: return EACCES;     // STATUS_CANNOT_DELETE (a read-only file)
    // Also an access-denied error after conversion; ENOENT lets callers treat the name as already
    // gone.
    case 0xC0000056u: return ENOENT;     // STATUS_DELETE_PENDING: the name is going
    default: break;
  }
  // STATUS_ACCESS_DENIED, for one, becomes ERROR_ACCESS_DENIED and then EACCES.
  return errno_of_error(RtlNtStatusToDosError(static_cast<NTSTATUS>(status)));
}

bool fail_with(int err) {
  errno = err;
  return false;
}

// Call it straight after the failed call: another API call in between, even a handle's close, may
// replace the thread's last error.
bool fail_with_last_error() { return fail_with(errno_of_error(GetLastError())); }

bool fail_with_status(int32_t status) { return fail_with(errno_of_status(status)); }

}  // namespace platform::win32
