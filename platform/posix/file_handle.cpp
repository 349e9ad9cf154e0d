// Closing a file descriptor.
#include "platform/file_handle.h"

#include <unistd.h>

namespace platform {

bool FileHandle::close_native(Native h) { return ::close(h) == 0; }

}  // namespace platform
