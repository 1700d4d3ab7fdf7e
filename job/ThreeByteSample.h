// The move of one three-byte sample that the split's gather and the merge's interleave share.
#pragma once

#include <cstdint>
#include <cstring>

// One four-byte load and store instead of three single bytes: the fourth byte read belongs to
// whatever follows the sample and must be readable, and the fourth byte stored is overwritten by
// the next sample. Callers copy the very last sample of a block exactly, so nothing is read or
// written past it.
inline void MoveThreeByteSample(uint8_t* to, const uint8_t* from)
{
    uint32_t word;
    std::memcpy(&word, from, sizeof word);
    std::memcpy(to, &word, sizeof word);
}
