// The BWF coding history text that Trackmason writes for a file's channels, depth and rate.
#pragma once

#include <cstdint>

inline constexpr uint32_t kCodingHistorySize = 256;

// Fills out with "PCM\r\n<channels>\r<bits>bit\r<rate>kHz\r" and zeros up to 256 bytes.
void FormatCodingHistory(char out[kCodingHistorySize], uint16_t channels, uint16_t bitsPerSample, uint32_t sampleRate);
