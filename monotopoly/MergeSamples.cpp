// Interleaves the channel files' samples into the merged file, read through memory maps, block by block.
#include "monotopoly/MergeSamples.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "job/ChunkCopy.h"
#include "job/ProgressScale.h"
#include "job/ThreeByteSample.h"
#include "platform/MappedFile.h"

namespace {

// Blocks between two checks that the channel files still hold their samples: about 1 MiB each.
constexpr uint32_t kSpanBlocks = 512;

// Copies rows samples of every channel into frames at to. Size and Channels are the sample
// size and the channel count where the compiler should see them, so that a row becomes one run
// of plain loads and stores; 0 takes size or channels. The fourth byte a three-byte move reads is
// the channel's next sample, so only the very last row, whose next byte may lie past the
// channel's file, is copied exactly.
template <uint32_t Size, uint16_t Channels>
void InterleaveRows(const uint8_t* const* from, uint16_t channels, uint32_t rows, uint32_t size, uint8_t* to)
{
    const uint32_t width = Size != 0 ? Size : size;
    const uint16_t count = Channels != 0 ? Channels : channels;
    const uint32_t wide = rows > 0 ? rows - 1 : 0;
    for (uint32_t row = 0; row < wide; ++row) {
        const uint32_t at = row * width;
        for (uint16_t channel = 0; channel < count; ++channel, to += width) {
            if constexpr (Size == 3) {
                MoveThreeByteSample(to, from[channel] + at);
            } else {
                std::memcpy(to, from[channel] + at, width);
            }
        }
    }
    if (rows > 0) {
        const uint32_t at = wide * width;
        for (uint16_t channel = 0; channel < count; ++channel, to += width) {
            std::memcpy(to, from[channel] + at, width);
        }
    }
}

using InterleaveFunction = void (*)(const uint8_t* const*, uint16_t, uint32_t, uint32_t, uint8_t*);
constexpr uint16_t kMostChannels = 8;

// The loops of one sample size, by channel count; entry 0 takes the count at run time.
template <uint32_t Size, std::size_t... Channels>
constexpr std::array<InterleaveFunction, sizeof...(Channels)> LoopsBy(std::index_sequence<Channels...>)
{
    return {&InterleaveRows<Size, static_cast<uint16_t>(Channels)>...};
}

template <uint32_t Size>
constexpr auto kLoops = LoopsBy<Size>(std::make_index_sequence<kMostChannels + 1>{});

void InterleaveRange(const uint8_t* const* from, uint16_t channels, uint32_t rows, uint32_t size, uint8_t* to)
{
    const InterleaveFunction* loops = size == 2   ? kLoops<2>.data()
                                      : size == 3 ? kLoops<3>.data()
                                      : size == 4 ? kLoops<4>.data()
                                                  : nullptr;
    // Past the counts with a loop of their own, the sample size still is the compiler's to see.
    const InterleaveFunction loop = loops != nullptr ? loops[channels <= kMostChannels ? channels : 0]
                                                     : &InterleaveRows<0, 0>;
    loop(from, channels, rows, size, to);
}

// The sample loop, read through one map of each channel file's samples. Only the interleaving of
// a span runs inside the guard; the bar and the checks of the channel files run between spans.
class CInterleave {
public:
    CInterleave(const SamplePlan& plan, std::vector<platform::CMappedFile>& maps, CWaveFile& out)
        : m_sources(plan.sources),
          m_maps(maps),
          m_channels(plan.channels),
          m_size(plan.bytesPerSample),
          m_silence(plan.silence),
          m_dataBytes(plan.dataBytes),
          m_out(out),
          m_from(plan.channels),
          m_staging(std::size_t{plan.channels} * kBlockSize)
    {
    }

    SampleRun Run(IProgressBar* progress, CancelFlag* cancel, SampleFailure* failure)
    {
        // Whole samples per block: 2046 bytes for 3-byte samples.
        const uint32_t blockBytes = (kBlockSize / m_size) * m_size;
        const ProgressScale scale(m_dataBytes);
        uint64_t done = 0;
        while (done < m_dataBytes) {
            const uint64_t spanEnd = std::min<uint64_t>(m_dataBytes, done + uint64_t{kSpanBlocks} * blockBytes);
            SampleRun result = SampleRun::Done;
            uint64_t reached = done;
            auto span = [&] { result = InterleaveSpan(done, spanEnd, blockBytes, cancel, failure, &reached); };
            const platform::CMappedFile* faulted = nullptr;
            int64_t faultOffset = 0;
            if (!platform::CallGuarded(span, &faulted, &faultOffset)) {
                Faulted(faulted, faultOffset, failure);
                return SampleRun::ReadFailed;
            }
            // The bar keeps the blocks, and stands still from a cancel on. A cancel that came with
            // a block before the last one stops the merge as the flag's test before the next block
            // would have; once the last block is in, the file is finished.
            uint64_t shown = done;
            while (shown < reached && cancel->load(std::memory_order_relaxed) == 0) {
                shown = std::min(shown + blockBytes, m_dataBytes);
                progress->SetPos(scale.Of(shown));
            }
            if (cancel->load(std::memory_order_relaxed) != 0 && shown < m_dataBytes) {
                return SampleRun::Cancelled;
            }
            if (result != SampleRun::Done) {
                return result;
            }
            done = reached;
            if (!StillHeld(done, failure)) {
                return SampleRun::ReadFailed;
            }
        }
        return SampleRun::Done;
    }

private:
    // Interleaves the blocks of [done, spanEnd) into the output file's buffer; *reached: the
    // bytes per channel done. Runs inside the guard: it holds nothing that needs a destructor,
    // allocates nothing and calls nothing back (its buffers are made before it starts).
    SampleRun InterleaveSpan(uint64_t done, uint64_t spanEnd, uint32_t blockBytes, CancelFlag* cancel,
                             SampleFailure* failure, uint64_t* reached)
    {
        const uint32_t frameBytes = static_cast<uint32_t>(m_size) * m_channels;
        // A wide set's block of frames goes out in pieces that the file's write space holds.
        const uint32_t rowsPerWrite = std::max<uint32_t>(1, CWaveFile::kMaxWriteSpace / frameBytes);
        while (done < spanEnd) {
            if (cancel->load(std::memory_order_relaxed) != 0) {
                return SampleRun::Cancelled;
            }
            const auto count = static_cast<uint32_t>(std::min<uint64_t>(spanEnd - done, blockBytes));
            for (uint16_t channel = 0; channel < m_channels; ++channel) {
                m_from[channel] = ChannelBlock(channel, done, count);
                if (m_from[channel] == nullptr) {
                    *failure = {channel, m_sources[channel].dataStart + static_cast<int64_t>(done)};
                    return SampleRun::ReadFailed;
                }
            }
            // A partial last sample is completed from the staged silence.
            const uint32_t rows = (count + m_size - 1) / m_size;
            for (uint32_t row = 0; row < rows; row += rowsPerWrite) {
                if (!WriteRows(std::min(rowsPerWrite, rows - row), frameBytes)) {
                    return SampleRun::WriteFailed;
                }
            }
            done += count;
            *reached = done;
        }
        return SampleRun::Done;
    }

    // The next rows frames, built straight in the output file's buffer; the channels' read
    // positions move on past them.
    bool WriteRows(uint32_t rows, uint32_t frameBytes)
    {
        const uint32_t bytes = rows * frameBytes;
        uint8_t* to = m_out.WriteSpace(bytes);
        if (to == nullptr) {
            return false;
        }
        InterleaveRange(m_from.data(), m_channels, rows, m_size, to);
        if (m_out.CommitWrite(bytes) != bytes) {
            return false;
        }
        for (const uint8_t*& from : m_from) {
            from += rows * m_size;
        }
        return true;
    }

    // The channel whose map the guard found touched where its file no longer holds bytes.
    void Faulted(const platform::CMappedFile* faulted, int64_t faultOffset, SampleFailure* failure) const
    {
        for (uint16_t channel = 0; channel < m_channels; ++channel) {
            if (&m_maps[channel] == faulted) {
                const int64_t size = m_maps[channel].CurrentSize();
                *failure = {channel, size >= 0 ? std::min(size, faultOffset) : faultOffset};
            }
        }
    }

    // Where the channel's bytes [offset, offset + count) are read from: its map while its file
    // holds all of them, else a staging buffer with what it holds and silence after it (a silent
    // channel, a channel that ends early, a partial last sample). nullptr when the map fails.
    const uint8_t* ChannelBlock(uint16_t channel, uint64_t offset, uint32_t count)
    {
        const SampleSource& source = m_sources[channel];
        const uint64_t held = source.file == nullptr || offset >= source.dataBytes ? 0 : source.dataBytes - offset;
        if (held >= count && count % m_size == 0) {
            return m_maps[channel].View(source.dataStart + offset, count);
        }
        uint8_t* staged = m_staging.data() + std::size_t{channel} * kBlockSize;
        const auto take = static_cast<uint32_t>(std::min<uint64_t>(held, count));
        if (take > 0) {
            const uint8_t* bytes = m_maps[channel].View(source.dataStart + offset, take);
            if (bytes == nullptr) {
                return nullptr;
            }
            std::memcpy(staged, bytes, take);
        }
        std::memset(staged + take, m_silence, kBlockSize - take);
        return staged;
    }

    // A file cut inside its last page reads as zeros there instead of faulting.
    bool StillHeld(uint64_t done, SampleFailure* failure) const
    {
        for (uint16_t channel = 0; channel < m_channels; ++channel) {
            const SampleSource& source = m_sources[channel];
            if (source.file == nullptr) {
                continue;
            }
            const uint64_t read = std::min(done, source.dataBytes);
            const int64_t size = m_maps[channel].CurrentSize();
            if (size < source.dataStart + static_cast<int64_t>(read)) {
                *failure = {channel, size >= 0 ? size : source.dataStart + static_cast<int64_t>(read)};
                return false;
            }
        }
        return true;
    }

    const std::vector<SampleSource>& m_sources;
    std::vector<platform::CMappedFile>& m_maps;
    uint16_t m_channels;
    uint32_t m_size;
    uint8_t m_silence;
    uint64_t m_dataBytes;
    CWaveFile& m_out;
    std::vector<const uint8_t*> m_from;  // each channel's samples of the block being written
    std::vector<uint8_t> m_staging;  // kBlockSize bytes for each channel
};

}  // namespace

SampleRun InterleaveSamples(const SamplePlan& plan, CWaveFile& out, IProgressBar* progress, CancelFlag* cancel,
                            SampleFailure* failure)
{
    std::vector<platform::CMappedFile> maps(plan.channels);
    for (uint16_t channel = 0; channel < plan.channels; ++channel) {
        const SampleSource& source = plan.sources[channel];
        if (source.file != nullptr &&
            !source.file->MapRange(source.dataStart, source.dataStart + static_cast<int64_t>(source.dataBytes),
                                   &maps[channel])) {
            *failure = {channel, source.dataStart};
            return SampleRun::ReadFailed;
        }
    }
    auto interleave = std::make_unique<CInterleave>(plan, maps, out);
    return interleave->Run(progress, cancel, failure);
}
