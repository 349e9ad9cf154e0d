// Size units: 1024 and its powers.
#pragma once

#include <cstdint>

// Each unit is 1024 times the one before; OneEB is 2^60, and one more step would overflow int64_t.
inline constexpr int64_t OneKB = 1024;
inline constexpr int64_t OneMB = OneKB * 1024;
inline constexpr int64_t OneGB = OneMB * 1024;
inline constexpr int64_t OneTB = OneGB * 1024;
inline constexpr int64_t OnePB = OneTB * 1024;
inline constexpr int64_t OneEB = OnePB * 1024;
