// A buffer taken from the system in whole pages rather than from the
// allocator: it goes back to the system when it is freed (an allocator's
// arena would keep a worker thread's megabytes for the rest of the
// program), and only the pages that were written take memory.
#pragma once

#include <cstddef>

namespace platform {

class PageBuffer {
 public:
  // Throws std::bad_alloc when the system has no room.
  explicit PageBuffer(size_t size);
  ~PageBuffer();
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  unsigned char* data() { return data_; }
  size_t size() const { return size_; }

 private:
  unsigned char* data_;
  size_t size_;
};

}  // namespace platform
