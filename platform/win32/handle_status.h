// A handle's status in the platform's types, and whether it is a link.
// Used by the win32 implementation only.
#pragma once

#include <windows.h>

#include "platform/file_status.h"

namespace platform::win32 {

// A reparse tag that stands for another name (symbolic link, junction):
// such an entry is a link, and opens that must not follow links refuse it.
// Other reparse points (deduplicated or cloud files) are the files they
// hold.
bool is_link_tag(DWORD tag);

// A junction's tag (also that of a volume mounted on a folder): a link
// to the opens above, a folder to the scan and to page 1.
bool is_junction_tag(DWORD tag);

// The status of an open handle; false with errno set.
bool status_of_handle(HANDLE h, FileStatus& out);

// True when the handle is a link itself (opened without following it).
bool handle_is_link(HANDLE h);

}  // namespace platform::win32
