// Copies between wave files for the jobs: raw byte ranges and whole chunks with their pad bytes.
#include "job/ChunkCopy.h"

#include <algorithm>

#include "wave/ByteOrder.h"

uint64_t CopyBytes(CWaveFile& from, CWaveFile& to, uint64_t count, uint8_t* buffer)
{
    uint64_t stored = 0;
    while (stored < count) {
        const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(count - stored, kBlockSize));
        const uint32_t got = from.Read(buffer, wanted);
        if (got == 0) {
            break;
        }
        const uint32_t put = to.Write(buffer, got);
        stored += put;
        if (put < got) {
            break;
        }
    }
    return stored;
}

uint32_t HeldChunkSize(CWaveFile& file, int64_t idPosition, uint32_t size)
{
    const int64_t held = file.GetSize64() - (idPosition + 8);
    if (held < 0) {
        return 0;
    }
    return held < static_cast<int64_t>(size) ? static_cast<uint32_t>(held) : size;
}

int CopyChunkAt(CWaveFile& from, int64_t idPosition, CWaveFile& to, uint8_t* buffer)
{
    uint8_t header[8] = {};
    if (from.Seek(idPosition, platform::kSeekBegin) != idPosition || from.Read(header, 8) != 8) {
        return 0;
    }
    // A size field that runs past the end of the file (a recorder stopped mid-chunk, or a
    // broken header) would otherwise have us invent up to 4 GiB of zeros.
    const uint32_t size = HeldChunkSize(from, idPosition, ReadLE32(header + 4));
    WriteLE32(header + 4, size);
    if (to.Write(header, 8) != 8) {
        return 0;
    }
    // A body that could not be read whole is no chunk to pass on: zeros would stand in for it.
    if (CopyBytes(from, to, size, buffer) != size) {
        return 0;
    }
    return (size & 1u) == 0 || to.WriteZeros(1) == 1;
}
