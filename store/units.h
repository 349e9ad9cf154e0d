// Size units: 1024 and its powers.
#pragma once

#include <cstdint>

namespace store {

inline constexpr int64_t kOneKB = 1024;
inline constexpr int64_t kOneMB = kOneKB * 1024;
inline constexpr int64_t kOneGB = kOneMB * 1024;
inline constexpr int64_t kOneTB = kOneGB * 1024;
inline constexpr int64_t kOnePB = kOneTB * 1024;
inline constexpr int64_t kOneEB = kOnePB * 1024;

}  // namespace store
