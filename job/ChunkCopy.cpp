// Copies between wave files for the jobs: raw byte ranges and whole chunks with their pad bytes.
#include "job/ChunkCopy.h"

#include <algorithm>
#include <cstring>

#include "wave/ByteOrder.h"

namespace {

bool AllZero(const uint8_t* bytes, uint32_t count)
{
    return count == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

}  // namespace

uint64_t CopyBytes(CWaveFile& from, CWaveFile& to, uint64_t count)
{
    uint64_t stored = 0;
    while (stored < count) {
        // Read straight into the room in to's buffer: one copy of each byte, and few calls for a
        // long stretch of bytes after the samples.
        const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(count - stored, kCopyBlockSize));
        uint8_t* room = to.WriteSpace(wanted);
        if (room == nullptr) {
            break;
        }
        const uint32_t got = from.Read(room, wanted);
        if (got == 0) {
            break;
        }
        // A block of zeros is stepped over, not written: the file gets a hole there, which reads
        // as zeros, so the room that a recorder reserved behind its samples costs neither the
        // disk nor the time to write it. The last block is written, so the file reaches its length.
        const bool last = stored + got == count;
        if (!last && AllZero(room, got)) {
            if (to.Seek(got, platform::kSeekCurrent) < 0) {
                break;
            }
        } else if (to.CommitWrite(got) != got) {
            break;
        }
        stored += got;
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
    uint8_t* header = buffer;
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
    if (CopyBytes(from, to, size) != size) {
        return 0;
    }
    return (size & 1u) == 0 || to.WriteZeros(1) == 1;
}
