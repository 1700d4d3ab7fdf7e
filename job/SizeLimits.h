// The size limits that both jobs hold their outputs to.
#pragma once

#include <cstdint>

// A RIFF size field counts everything after the first 8 bytes in 32 bits, so the largest
// file it can describe is 0xFFFFFFFF + 8 bytes long.
inline constexpr uint64_t kLargestRiffFileSize = uint64_t{0xFFFFFFFF} + 8;

// The jobs copy and gather in blocks of this many bytes: a frame or sample must fit in one.
inline constexpr uint32_t kBlockSize = 2048;
