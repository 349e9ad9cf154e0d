// FILETIME ticks (100 ns since 1601) as the platform's seconds and
// nanoseconds since 1970, and back; exact both ways. Used by the win32
// implementation only.
#pragma once

#include <windows.h>

#include "platform/file_status.h"

namespace platform::win32 {

FileTime file_time_of(const FILETIME& ft);
FileTime file_time_of(LARGE_INTEGER ticks);
LARGE_INTEGER ticks_of(const FileTime& t);

}  // namespace platform::win32
