// One record of a Windows folder listing as the platform's entry: its name
// and its type, links and junctions told apart by their reparse tags. Used
// by the win32 implementation only.
#pragma once

#include <windows.h>

#include "platform/dir_list.h"

namespace platform::win32 {

DirEntry entry_of(const FILE_ID_BOTH_DIR_INFO& record);

}  // namespace platform::win32
