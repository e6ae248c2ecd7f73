#pragma once

#include <cstdint>

namespace fw {

// The tags that mark a class or an object in an archive, the same for the reader and the writer.
inline constexpr uint16_t kNullTag = 0;
inline constexpr uint16_t kNewClassTag = 0xFFFF;
inline constexpr uint16_t kClassTag = 0x8000;
inline constexpr uint16_t kBigObjectTag = 0x7FFF;
inline constexpr uint32_t kBigClassTag = 0x80000000u;

} // namespace fw
