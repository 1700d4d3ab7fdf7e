// One row of the File List: a folder entry's format fields, size and channel mask.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct WaveListRow {
    std::string fileName;  // the entry's name as the directory search returned it
    uint16_t channels;  // fmt channel count; 0 when unreadable
    uint16_t bitsPerSample;  // 0 when unreadable
    uint32_t sampleRate;  // Hz; 0 when unreadable
    uint64_t fileSize;  // bytes (RF64 and BW64 files pass 4 GiB); 0 when the file cannot be opened
    uint16_t channelMask;  // bit k for every channel index below channels, 16 bits at most
};

struct WaveListColumn {
    const char* header;
    int widthPixels;
};

// The File List's columns, left-aligned, in order.
inline constexpr std::array<WaveListColumn, 5> kWaveListColumns = {{
    {"File Name", 145},
    {"CH", 35},
    {"BIT", 35},
    {"FS", 50},
    {"Size", 100},
}};

// Bit k set for every channel index k below channels; all 16 bits from 16 channels on.
uint16_t ChannelMaskFor(uint16_t channels);

// The row's five texts: name, "%d" of channels, bits and rate, and "%dKB" of
// the size in KiB rounded down plus 1 (so an empty file shows "1KB").
std::array<std::string, 5> WaveListTexts(const WaveListRow& row);
