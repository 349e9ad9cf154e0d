// FILETIME and the platform's file times.
#include "platform/win32/file_time.h"

namespace platform::win32 {

namespace {

// 1601-01-01 to 1970-01-01 in 100 ns ticks.
constexpr int64_t kEpochTicks = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace

FileTime file_time_of(LARGE_INTEGER ticks) {
  const int64_t t = ticks.QuadPart - kEpochTicks;
  int64_t sec = t / kTicksPerSecond;
  int64_t rest = t % kTicksPerSecond;
  if (rest < 0) {  // times before 1970: the nanoseconds stay positive
    rest += kTicksPerSecond;
    --sec;
  }
  return {sec, rest * 100};
}

FileTime file_time_of(const FILETIME& ft) {
  LARGE_INTEGER ticks;
  ticks.LowPart = ft.dwLowDateTime;
  ticks.HighPart = static_cast<LONG>(ft.dwHighDateTime);
  return file_time_of(ticks);
}

LARGE_INTEGER ticks_of(const FileTime& t) {
  LARGE_INTEGER ticks;
  ticks.QuadPart = t.sec * kTicksPerSecond + t.nsec / 100 + kEpochTicks;
  return ticks;
}

}  // namespace platform::win32
