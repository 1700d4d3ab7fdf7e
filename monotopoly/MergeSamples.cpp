// Interleaves the channel files' samples into the merged file through fixed 2048-byte buffers.
#include "monotopoly/MergeSamples.h"

#include <algorithm>
#include <cstring>

#include "job/ChunkCopy.h"
#include "job/ProgressScale.h"

namespace {

using ChannelBuffers = std::array<std::array<uint8_t, kBlockSize>, 8>;

// The output buffer, written out whenever the next sample would not fit.
struct OutputBlock {
    CWaveFile& out;
    uint8_t bytes[kBlockSize];
    uint32_t fill;

    bool Flush()
    {
        const uint32_t count = fill;
        fill = 0;
        return count == 0 || out.Write(bytes, count) == count;
    }
};

// FixedSize is the sample size where the compiler should see it (so each copy is a plain
// load and store); 0 takes runtimeSize.
template <uint32_t FixedSize>
bool InterleaveBlock(const ChannelBuffers& channelBytes, uint16_t channels, uint32_t count, uint32_t runtimeSize,
                     OutputBlock& block)
{
    const uint32_t size = FixedSize != 0 ? FixedSize : runtimeSize;
    const uint32_t frameBytes = size * channels;
    for (uint32_t offset = 0; offset < count; offset += size) {
        // Most frames fit the output buffer whole; only the frame at its end is split.
        if (block.fill + frameBytes <= kBlockSize) {
            uint8_t* to = block.bytes + block.fill;
            for (uint16_t channel = 0; channel < channels; ++channel, to += size) {
                std::memcpy(to, channelBytes[channel].data() + offset, size);
            }
            block.fill += frameBytes;
            continue;
        }
        for (uint16_t channel = 0; channel < channels; ++channel) {
            if (block.fill + size > kBlockSize && !block.Flush()) {
                return false;
            }
            std::memcpy(block.bytes + block.fill, channelBytes[channel].data() + offset, size);
            block.fill += size;
        }
    }
    return true;
}

bool Interleave(const ChannelBuffers& channelBytes, uint16_t channels, uint32_t count, uint16_t size,
                OutputBlock& block)
{
    switch (size) {
    case 1:
        return InterleaveBlock<1>(channelBytes, channels, count, size, block);
    case 2:
        return InterleaveBlock<2>(channelBytes, channels, count, size, block);
    case 3:
        return InterleaveBlock<3>(channelBytes, channels, count, size, block);
    case 4:
        return InterleaveBlock<4>(channelBytes, channels, count, size, block);
    case 8:
        return InterleaveBlock<8>(channelBytes, channels, count, size, block);
    default:
        return InterleaveBlock<0>(channelBytes, channels, count, size, block);
    }
}

}  // namespace

SampleRun InterleaveSamples(const std::array<SampleSource, 8>& sources, uint16_t channels, uint16_t bytesPerSample,
                            uint8_t silence, uint64_t dataBytes, CWaveFile& out, IProgressBar* progress,
                            CancelFlag* cancel, int* failedChannel)
{
    std::array<uint64_t, 8> left{};
    for (uint16_t channel = 0; channel < channels; ++channel) {
        const SampleSource& source = sources[channel];
        if (source.file == nullptr) {
            continue;
        }
        if (source.file->Seek(source.dataStart, platform::kSeekBegin) != source.dataStart) {
            *failedChannel = channel;
            return SampleRun::ReadFailed;
        }
        left[channel] = source.dataBytes;
    }

    // Whole samples per block: 2046 bytes for 3-byte samples.
    const uint32_t blockBytes = (kBlockSize / bytesPerSample) * bytesPerSample;
    ChannelBuffers channelBytes;
    OutputBlock block{out, {}, 0};
    const ProgressScale scale(dataBytes);
    uint64_t remaining = dataBytes;
    while (remaining > 0) {
        if (cancel->load(std::memory_order_relaxed) != 0) {
            return SampleRun::Cancelled;
        }
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(remaining, blockBytes));
        for (uint16_t channel = 0; channel < channels; ++channel) {
            uint8_t* bytes = channelBytes[channel].data();
            uint32_t got = 0;
            if (left[channel] > 0) {
                // Only the bytes inside the file's own data chunk; the rest of the channel is silence.
                const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(count, left[channel]));
                got = sources[channel].file->Read(bytes, wanted);
                if (got != wanted) {
                    *failedChannel = channel;
                    return SampleRun::ReadFailed;
                }
                left[channel] -= got;
            }
            std::memset(bytes + got, silence, blockBytes - got);
        }
        if (!Interleave(channelBytes, channels, count, bytesPerSample, block)) {
            return SampleRun::WriteFailed;
        }
        remaining -= count;
        progress->SetPos(scale.Of(dataBytes - remaining));
    }
    return block.Flush() ? SampleRun::Done : SampleRun::WriteFailed;
}
