// Recomputes an output's MD5 chunk by reading its data chunk back in blocks.
#include "job/Md5Chunk.h"

#include <algorithm>

#include "job/Md5.h"
#include "job/SizeLimits.h"

// Streams the range through CMd5 in pieces of at most kBlockSize, then seeks back to overwrite the
// digest in place. The range is hashed as it stands, so its samples must be final before the call.
int RewriteMd5Chunk(CWaveFile& out, int64_t md5Position, int64_t dataStart, int64_t dataEnd)
{
    if (out.Seek(dataStart, platform::kSeekBegin) != dataStart) {
        return 0;
    }
    CMd5 md5;
    uint8_t block[kBlockSize];
    for (int64_t at = dataStart; at < dataEnd;) {
        const auto count = static_cast<uint32_t>(std::min<int64_t>(dataEnd - at, kBlockSize));
        if (out.Read(block, count) != count) {
            return 0;
        }
        md5.Update(block, count);
        at += count;
    }
    const auto digest = md5.Finish();
    // The body follows the 4-byte ID and the 4-byte size.
    const int64_t body = md5Position + 8;
    return out.Seek(body, platform::kSeekBegin) == body && out.Write(digest.data(), kMd5ChunkSize) == kMd5ChunkSize &&
           out.Seek(0, platform::kSeekEnd) >= 0;
}
