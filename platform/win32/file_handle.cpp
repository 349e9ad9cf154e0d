// Closing a Windows handle.
#include "platform/file_handle.h"

#include <windows.h>

#include "platform/win32/error_map.h"

namespace platform {

bool FileHandle::close_native(Native h) { return CloseHandle(h) ? true : win32::fail_with_last_error(); }

}  // namespace platform
