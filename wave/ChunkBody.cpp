// Reads a chunk's body into a string, in blocks of at most 2048 bytes.
#include "wave/ChunkBody.h"

#include <algorithm>

#include "wave/ByteOrder.h"

int ReadChunkBody(CWaveFile& file, int64_t idPosition, uint32_t maxBytes, std::string* body)
{
    body->clear();
    uint8_t header[8] = {};
    if (file.Seek(idPosition, platform::kSeekBegin) != idPosition || file.Read(header, 8) != 8) {
        return 0;
    }
    const int64_t room = file.GetSize64() - (idPosition + 8);
    const uint32_t size = ReadLE32(header + 4);
    // A body that runs past the end of the file is cut to what is there: a size field of 100 with
    // 40 bytes left gives 40.
    const uint32_t held = room < static_cast<int64_t>(size) ? static_cast<uint32_t>(std::max<int64_t>(room, 0)) : size;
    if (held > maxBytes) {
        return 0;
    }
    body->resize(held);
    uint32_t done = 0;
    while (done < held) {
        const uint32_t got = file.Read(body->data() + done, std::min<uint32_t>(held - done, 2048));
        // A short read just continues the loop; only a read of nothing fails, and the body then
        // keeps the bytes that arrived although the result is 0.
        if (got == 0) {
            body->resize(done);
            return 0;
        }
        done += got;
    }
    return 1;
}
