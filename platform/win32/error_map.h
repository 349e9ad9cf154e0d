// Windows error codes in the errno terms of the platform interface: the
// callers word their messages and make their decisions from errno values.
// Used by the win32 implementation only.
#pragma once

#include <cstdint>

namespace platform::win32 {

// The errno value a Windows error code stands for; 0 when it has none.
int mapped_errno(unsigned long win_error);
// The nearest errno value of a Windows error (GetLastError); EIO for one
// without a near equivalent.
int errno_of_error(unsigned long win_error);

// The same for an NTSTATUS of the ntdll calls.
int errno_of_status(int32_t status);

// Sets errno from GetLastError() and returns false, for `return fail();`.
bool fail_with_last_error();

// Sets errno from the NTSTATUS and returns false.
bool fail_with_status(int32_t status);

// Sets errno and returns false.
bool fail_with(int err);

}  // namespace platform::win32
