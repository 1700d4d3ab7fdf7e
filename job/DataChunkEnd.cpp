// The silence fill and the size of an output's data chunk.
#include "job/DataChunkEnd.h"

#include <numeric>

#include "job/SizeLimits.h"
#include "wave/ByteOrder.h"

uint32_t BlockFillFor(uint64_t sampleBytes, uint32_t blockAlign)
{
    // A fill that ended inside a frame would leave readers a partial frame to decode.
    const uint64_t unit = blockAlign == 0 ? kBlockSize : std::lcm(uint64_t{kBlockSize}, uint64_t{blockAlign});
    const uint64_t rest = sampleBytes % unit;
    return rest == 0 ? 0 : static_cast<uint32_t>(unit - rest);
}

int FinishDataChunk(CWaveFile& out, int64_t dataPosition, uint8_t silence, WaveForm form, uint32_t blockAlign)
{
    const int64_t end = out.Tell();
    const auto sampleBytes = static_cast<uint64_t>(end - (dataPosition + 8));
    const uint32_t fill = BlockFillFor(sampleBytes, blockAlign);
    if (out.WriteFill(silence, fill) != fill) {
        return 0;
    }
    const uint64_t dataSize = sampleBytes + fill;
    if (form != WaveForm::Riff) {
        const uint64_t frames = blockAlign == 0 ? 0 : dataSize / blockAlign;
        return out.SetDs64Sizes(dataSize, frames) && out.Seek(0, platform::kSeekEnd) == end + fill;
    }
    uint8_t size[4];
    WriteLE32(size, static_cast<uint32_t>(dataSize));
    return out.Seek(dataPosition + 4, platform::kSeekBegin) == dataPosition + 4 && out.Write(size, 4) == 4 &&
           out.Seek(0, platform::kSeekEnd) == end + fill;
}
