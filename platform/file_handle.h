// An open file or folder with one owner: closed when the owner goes, never
// copied. On POSIX systems it holds a file descriptor, on Windows a HANDLE;
// only the platform layer looks inside.
#pragma once

#include <utility>

namespace platform {

class FileHandle {
 public:
#ifdef _WIN32
  using Native = void*;
  static inline Native const kNone = reinterpret_cast<Native>(-1);  // INVALID_HANDLE_VALUE
#else
  using Native = int;
  static constexpr Native kNone = -1;
#endif

  FileHandle() = default;
  explicit FileHandle(Native h) : h_(h) {}
  ~FileHandle() { reset(); }
  FileHandle(FileHandle&& o) noexcept : h_(std::exchange(o.h_, kNone)) {}
  FileHandle& operator=(FileHandle&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, kNone);
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  Native native() const { return h_; }
  explicit operator bool() const { return h_ != kNone; }
  void reset() {
    if (h_ != kNone) close_native(h_);
    h_ = kNone;
  }
  // Gives the handle up without closing it.
  Native release() { return std::exchange(h_, kNone); }
  // Closes now; false when the close reported an error (a delayed write
  // error shows there), with errno set.
  bool close_now() {
    const bool ok = h_ == kNone || close_native(h_);
    h_ = kNone;
    return ok;
  }

 private:
  // The system's close; false (errno set) when it reports an error.
  static bool close_native(Native h);
  Native h_ = kNone;
};

}  // namespace platform
