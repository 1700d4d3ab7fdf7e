// Wave files past 4 GiB for tests: sparse sample data with windows of the pattern where it is compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/WaveBuilder.h"

namespace largetest {

// Writes header (a builder's bytes ending in a data chunk header), leaves dataBytes bytes of
// samples unwritten (a hole that reads as zeros) and writes tail after them.
bool WriteSparseWave(const std::string& path, const std::vector<uint8_t>& header, uint64_t dataBytes,
                     const std::vector<uint8_t>& tail = {});

// Writes bytes at offset of an existing file.
bool WriteBytesAt(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes);

// count bytes from offset (fewer where the file ends).
std::vector<uint8_t> ReadBytesAt(const std::string& path, uint64_t offset, std::size_t count);

// frames interleaved frames of the builder's pattern from firstFrame on, for the channels of format;
// channelBase shifts the pattern's channel numbers, so mono files of one set differ.
std::vector<uint8_t> PatternWindow(const testsupport::WaveFormat& format, uint64_t firstFrame, uint32_t frames,
                                   uint16_t channelBase = 0);

// The same frames' samples of one channel of the pattern, one after another.
std::vector<uint8_t> ChannelWindow(const testsupport::WaveFormat& format, uint64_t firstFrame, uint32_t frames,
                                   uint16_t channel);

// Free bytes where path lies.
uint64_t FreeBytesAt(const std::string& path);

}  // namespace largetest
