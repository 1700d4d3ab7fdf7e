// Writes an in-memory chunk body in blocks of at most 2048 bytes.
#include "job/TextChunk.h"

#include <algorithm>
#include <cstring>

#include "job/SizeLimits.h"
#include "wave/ByteOrder.h"

// A body whose size does not fit the 32-bit field is refused before anything is written. A later
// failure returns 0 and leaves what was stored so far in the file.
int WriteBodyChunk(CWaveFile& to, const char id[4], std::string_view body)
{
    if (body.size() > 0xFFFFFFFFu) {
        return 0;
    }
    uint8_t header[8];
    std::memcpy(header, id, 4);
    WriteLE32(header + 4, static_cast<uint32_t>(body.size()));
    if (to.Write(header, sizeof header) != sizeof header) {
        return 0;
    }
    std::size_t done = 0;
    while (done < body.size()) {
        const auto block = static_cast<uint32_t>(std::min<std::size_t>(body.size() - done, kBlockSize));
        if (to.Write(body.data() + done, block) != block) {
            return 0;
        }
        done += block;
    }
    // The size field leaves the pad byte out: a 5-byte body takes 8 + 5 + 1 = 14 bytes, as
    // TextChunkBytes counts.
    if ((body.size() & 1u) != 0 && to.WriteZeros(1) != 1) {
        return 0;
    }
    return 1;
}

int WriteTextChunk(CWaveFile& to, int kind, std::string_view body)
{
    const char* id = ChunkKindId(kind);
    return id != nullptr && WriteBodyChunk(to, id, body);
}
