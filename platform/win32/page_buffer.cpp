// Page buffers from VirtualAlloc: committed pages take memory only once
// they are written, and go back to the system with VirtualFree.
#include "platform/page_buffer.h"

#include <windows.h>

#include <new>

namespace platform {

PageBuffer::PageBuffer(size_t size)
    : data_(static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE))),
      size_(size) {
  if (!data_) throw std::bad_alloc();
}

PageBuffer::~PageBuffer() { VirtualFree(data_, 0, MEM_RELEASE); }

}  // namespace platform
