// The twelve chunk kinds as single-bit flags, and their four-character IDs.
#pragma once

#include <cstdint>
#include <cstring>

enum ChunkKind : int {
    CK_RIFF = 1,
    CK_FMT = 2,
    CK_PAD = 4,
    CK_ELMO = 8,
    CK_DATA = 16,
    CK_BEXT = 32,
    CK_CUE = 64,
    CK_PLST = 128,
    CK_LIST = 256,
    CK_ADTL = 512,
    CK_LABL = 1024,
    CK_IXML = 2048,
};

inline constexpr int kChunkKindCount = 12;

// Index 0..11 of a kind in ascending flag order, -1 for anything that is not one kind.
int ChunkKindIndex(int kind);

// The kind's four-byte ID ("fmt ", "data", ...); nullptr for a value that is not a kind.
const char* ChunkKindId(int kind);

// IDs the walk and the foreign chunk list compare against, four raw bytes each.
namespace chunk_id {
inline constexpr char kRiff[] = "RIFF";
inline constexpr char kRf64[] = "RF64";
inline constexpr char kBw64[] = "BW64";
inline constexpr char kDs64[] = "ds64";
inline constexpr char kWave[] = "WAVE";
inline constexpr char kFmt[] = "fmt ";
inline constexpr char kPad[] = "pad ";
inline constexpr char kPadUpper[] = "PAD ";
inline constexpr char kElmo[] = "elmo";
inline constexpr char kData[] = "data";
inline constexpr char kBext[] = "bext";
inline constexpr char kCue[] = "cue ";
inline constexpr char kPlst[] = "plst";
inline constexpr char kList[] = "LIST";
inline constexpr char kAdtl[] = "adtl";
inline constexpr char kLabl[] = "labl";
inline constexpr char kIxml[] = "iXML";
}  // namespace chunk_id

// 1 when the four bytes at bytes are the chunk ID id.
inline bool IsChunkId(const char* bytes, const char* id)
{
    return std::memcmp(bytes, id, 4) == 0;
}
