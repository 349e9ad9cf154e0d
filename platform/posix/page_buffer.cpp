// Page buffers as anonymous private mappings.
#include "platform/page_buffer.h"

#include <sys/mman.h>

#include <new>

namespace platform {

// Maps zero-filled pages and unmaps them on destruction; a failed mapping, as for size 0, throws,
// so the destructor never sees MAP_FAILED.
PageBuffer::PageBuffer(size_t size)
    : data_(
          static_cast<unsigned char*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))),
      size_(size) {
  if (data_ == MAP_FAILED) throw std::bad_alloc();
}

PageBuffer::~PageBuffer() { munmap(data_, size_); }

}  // namespace platform
