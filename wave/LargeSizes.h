// The sizes of files past 4 GiB: the RF64/BW64 ds64 chunk, and plain RIFF samples that run to the end.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/File.h"

// What the first four bytes of a wave file say it is.
enum class WaveForm { Other, Riff, Rf64, Bw64 };

// A 32-bit size field holding this stands for a size that is given elsewhere (or not at all).
inline constexpr uint32_t kSizeInDs64 = 0xFFFFFFFF;

// The ds64 chunk right after "WAVE": 8-byte RIFF size, data size and sample count, a 4-byte
// table length, then table entries of a chunk ID and an 8-byte size each.
inline constexpr int64_t kDs64Position = 12;
inline constexpr uint32_t kDs64FixedSize = 28;
inline constexpr uint32_t kDs64EntrySize = 12;
inline constexpr int64_t kDs64ChunkBytes = 8 + kDs64FixedSize;  // the chunk we write: no table

struct Ds64Entry {
    char id[4];
    uint64_t size;
};

// How the sizes of one open file are read where a 32-bit field cannot give them.
struct LargeSizes {
    WaveForm form = WaveForm::Other;
    bool hasDs64 = false;
    uint64_t riffSize = 0;
    uint64_t dataSize = 0;
    uint64_t sampleCount = 0;
    std::vector<Ds64Entry> table;
    int64_t fileSize = 0;

    // The body size of the chunk whose ID id lies at position and whose size field holds field:
    // the ds64 value where an RF64/BW64 field holds 0xFFFFFFFF, and for the data chunk of a plain
    // RIFF file whose field holds 0xFFFFFFFF or cannot reach the end of a file past 4 GiB, the
    // bytes up to the end of the file. Otherwise the field.
    uint64_t SizeOf(const char id[4], int64_t position, uint32_t field) const;
    // True where SizeOf takes the data chunk of a plain RIFF file to the end of the file.
    bool RunsToEnd(const char id[4], int64_t position, uint32_t field) const;
};

// Reads the form, the file size and, for RF64 and BW64, the ds64 chunk of an open file.
// The file position is left where it was.
LargeSizes ReadLargeSizes(platform::FileHandle file);

// The form whose ID the four bytes at id are.
WaveForm WaveFormOf(const char id[4]);

// True when the 12 bytes at head are "RIFF", "RF64" or "BW64", a size, then the form type "WAVE".
bool IsWaveHeader(const uint8_t head[12]);

// "RF64" or "BW64" for those forms, else nullptr.
const char* LargeFormId(WaveForm form);
