// The silence fill and the size of an output's data chunk.
#include "job/DataChunkEnd.h"

#include "job/SizeLimits.h"
#include "wave/ByteOrder.h"

uint32_t BlockFillFor(uint64_t sampleBytes)
{
    const uint64_t rest = sampleBytes % kBlockSize;
    return rest == 0 ? 0 : static_cast<uint32_t>(kBlockSize - rest);
}

int FinishDataChunk(CWaveFile& out, int64_t dataPosition, uint8_t silence, WaveForm form, uint64_t frames)
{
    const int64_t end = out.Tell();
    const auto sampleBytes = static_cast<uint64_t>(end - (dataPosition + 8));
    const uint32_t fill = BlockFillFor(sampleBytes);
    if (out.WriteFill(silence, fill) != fill) {
        return 0;
    }
    if (form != WaveForm::Riff) {
        return out.SetDs64Sizes(sampleBytes + fill, frames) && out.Seek(0, platform::kSeekEnd) == end + fill;
    }
    uint8_t size[4];
    WriteLE32(size, static_cast<uint32_t>(sampleBytes + fill));
    return out.Seek(dataPosition + 4, platform::kSeekBegin) == dataPosition + 4 && out.Write(size, 4) == 4 &&
           out.Seek(0, platform::kSeekEnd) == end + fill;
}
