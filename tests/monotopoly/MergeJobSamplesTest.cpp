// The merged samples: interleaving, silent channels, zero fill, the fmt chunk, and libsndfile's reading of them.
#include <gtest/gtest.h>

#include "tests/monotopoly/MergeJobFixture.h"
#include "tests/support/SndfileReader.h"

namespace mergetest {
namespace {

using mergetest::PrintTo;

using testsupport::kTagExtensible;
using testsupport::kTagFloat;
using testsupport::kTagPcm;

struct SampleCase {
    const char* name;
    std::vector<int> channels;  // present channel numbers
    WaveFormat format;  // of every channel file
    uint32_t frames;
    uint16_t mergedTag;
    uint16_t mergedChannels;  // N, the highest present channel
    uint32_t dataSize;  // the merged data chunk's size field
};

class MergedSamples : public MergeJobTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(MergedSamples, InterleaveTheChannelFilesWithSilenceAndZeroFill)
{
    const SampleCase& c = GetParam();
    std::array<std::vector<uint8_t>, 8> mono;
    std::array<bool, 8> present{};
    for (int number : c.channels) {
        mono[number - 1] = MonoSamples(c.format, c.frames, static_cast<uint16_t>(number - 1));
        WriteChannel(number, WaveBuilder().Fmt(c.format).Data(mono[number - 1]));
        present[number - 1] = true;
    }
    const MergeRun run = Run(present);
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    EXPECT_TRUE(run.reports.empty());

    const std::vector<uint8_t> file = Output();
    const ChunkWalkResult walk = WalkWritten(file);
    EXPECT_TRUE(walk.endsAtFileEnd);
    const uint16_t container = c.format.ContainerBytes();
    const WrittenChunk fmt = ChunkNamed(walk, "fmt ");
    EXPECT_EQ(fmt.size, 16u);
    EXPECT_EQ(LE16At(file, fmt.position + 8), c.mergedTag);
    EXPECT_EQ(LE16At(file, fmt.position + 10), c.mergedChannels);
    EXPECT_EQ(LE32At(file, fmt.position + 12), c.format.sampleRate);
    EXPECT_EQ(LE32At(file, fmt.position + 16), c.format.sampleRate * container * c.mergedChannels);
    EXPECT_EQ(LE16At(file, fmt.position + 20), container * c.mergedChannels);
    EXPECT_EQ(LE16At(file, fmt.position + 22), c.format.bitsPerSample);

    const WrittenChunk data = ChunkNamed(walk, "data");
    EXPECT_EQ(data.position + 8, 32768u);
    EXPECT_EQ(data.size, c.dataSize);
    // 8-bit PCM is unsigned: its silence is 0x80, in the fill and in a channel without a file.
    const uint8_t silence = container == 1 ? 0x80 : 0;
    const std::vector<uint8_t> expected = Interleaved(mono, c.mergedChannels, container, c.frames * container, silence);
    EXPECT_EQ(BytesAt(file, data.position + 8, expected.size()), expected);
    const std::vector<uint8_t> fill = BytesAt(file, data.position + 8 + expected.size(), data.size - expected.size());
    EXPECT_EQ(fill, std::vector<uint8_t>(data.size - expected.size(), silence));

    testsupport::SndfileAudio audio;
    std::string error;
    ASSERT_TRUE(testsupport::ReadWithSndfile(OutputPath(), &audio, &error)) << error;
    EXPECT_EQ(audio.channels, c.mergedChannels);
    EXPECT_EQ(audio.sampleRate, static_cast<int>(c.format.sampleRate));
    ASSERT_GE(audio.frames, static_cast<int64_t>(c.frames));
    const std::size_t channelBytes = std::size_t{c.frames} * container;
    for (uint16_t channel = 0; channel < c.mergedChannels; ++channel) {
        const std::vector<uint8_t> read = BytesAt(audio.channelBytes[channel], 0, channelBytes);
        const std::vector<uint8_t> want = mono[channel].empty() ? std::vector<uint8_t>(channelBytes, silence)
                                                                : mono[channel];
        EXPECT_EQ(read, want) << "channel " << channel + 1;
    }
}

WaveFormat TwentyBitInThreeBytes()
{
    return WaveFormat::Pcm(1, 20, 48000);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, MergedSamples,
    ::testing::Values(
        // 300 frames * 4 channels * 2 bytes = 2400 bytes, rounded up to 4096.
        SampleCase{"Channels1And2And4", {1, 2, 4}, WaveFormat::Pcm(1, 16, 48000), 300, kTagPcm, 4, 4096},
        // Frames of 6 bytes: the fill reaches a multiple of both 2048 and 6.
        SampleCase{"OnlyChannel3", {3}, WaveFormat::Pcm(1, 16, 48000), 100, kTagPcm, 3, 6144},
        // A lead data chunk of 1000 bytes: 2000 sample bytes and 48 zeros.
        SampleCase{"StereoOf1000Bytes", {1, 2}, WaveFormat::Pcm(1, 16, 48000), 500, kTagPcm, 2, 2048},
        SampleCase{"ExactlyTwoBlocks", {1, 2}, WaveFormat::Pcm(1, 16, 48000), 1024, kTagPcm, 2, 4096},
        // Blocks of 2046 bytes: the second block of each channel starts at frame 682.
        SampleCase{"TwentyFourBitOverSeveralBlocks", {1, 2}, WaveFormat::Pcm(1, 24, 44100), 1500, kTagPcm, 2, 12288},
        SampleCase{"Float", {1, 2}, WaveFormat::Float(1, 48000), 700, kTagFloat, 2, 6144},
        SampleCase{"ExtensibleFloat", {1, 3}, WaveFormat::Extensible(1, 32, 96000, kTagFloat), 200, kTagFloat, 3, 6144},
        SampleCase{"TwentyBitInThreeByteContainers", {1, 2}, TwentyBitInThreeBytes(), 400, kTagPcm, 2, 6144},
        SampleCase{
            "EightChannelsOfEightBits", {1, 2, 3, 4, 5, 6, 7, 8}, WaveFormat::Pcm(1, 8, 48000), 300, kTagPcm, 8, 4096},
        SampleCase{"EightBitsWithSilentChannels", {2, 5}, WaveFormat::Pcm(1, 8, 48000), 300, kTagPcm, 5, 10240},
        // Wider sets of each common sample size, over several blocks, a silent channel among them.
        SampleCase{"EightChannelsOfTwentyFourBits",
                   {1, 2, 3, 4, 5, 6, 7, 8},
                   WaveFormat::Pcm(1, 24, 48000),
                   1500,
                   kTagPcm,
                   8,
                   36864},
        SampleCase{"SevenChannelsOfFloat", {1, 2, 3, 5, 6, 7}, WaveFormat::Float(1, 48000), 700, kTagFloat, 7, 28672},
        SampleCase{
            "SixChannelsOfSixteenBits", {1, 2, 3, 4, 5, 6}, WaveFormat::Pcm(1, 16, 48000), 1100, kTagPcm, 6, 18432}),
    CaseName());

struct ProgressCase {
    const char* name;
    WaveFormat format;
    uint32_t frames;
    std::vector<uint32_t> positions;
};

class MergeProgress : public MergeJobTest, public ::testing::WithParamInterface<ProgressCase> {};

// Whole samples per block: 2048 bytes of 16-bit samples, 2046 (682 samples) of 24-bit ones.
TEST_P(MergeProgress, MovesOncePerBlockOfOneChannel)
{
    const ProgressCase& c = GetParam();
    WriteMonoChannel(1, c.format, c.frames);
    WriteMonoChannel(2, c.format, c.frames);
    const MergeRun run = Run(Channels({1, 2}));
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;
    EXPECT_EQ(run.progress.lower, 0u);
    EXPECT_EQ(run.progress.upper, c.frames * c.format.ContainerBytes());
    EXPECT_EQ(run.progress.positions, c.positions);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, MergeProgress,
    ::testing::Values(ProgressCase{"Pcm16", WaveFormat::Pcm(1, 16, 48000), 1500, {2048, 3000}},
                      ProgressCase{"Pcm24", WaveFormat::Pcm(1, 24, 48000), 1500, {2046, 4092, 4500}}),
    CaseName());

// A-law and µ-law bytes are whole samples: the merge interleaves them as they are, fills with the
// coding's own silence (channel 3 has no file) and says the lead's coding in its fmt chunk.
struct CodingCase {
    const char* name;
    uint16_t tag;
    uint8_t silence;
};

class MergedCodings : public MergeJobTest, public ::testing::WithParamInterface<CodingCase> {};

TEST_P(MergedCodings, MergeSampleExactUnderTheLeadsTag)
{
    const CodingCase& c = GetParam();
    WaveFormat format = WaveFormat::Pcm(1, 8, 8000);
    format.formatTag = c.tag;
    constexpr uint32_t kFrames = 1000;
    std::array<std::vector<uint8_t>, 8> mono;
    for (int number : {1, 2, 4}) {
        mono[number - 1] = MonoSamples(format, kFrames, static_cast<uint16_t>(number - 1));
        WriteChannel(number, WaveBuilder().Fmt(format).Data(mono[number - 1]));
    }
    const MergeRun run = Run(Channels({1, 2, 4}));
    ASSERT_EQ(run.outcome.result, JobResult::Completed) << run.outcome.message;

    const std::vector<uint8_t> file = Output();
    const ChunkWalkResult walk = WalkWritten(file);
    const WrittenChunk fmt = ChunkNamed(walk, "fmt ");
    EXPECT_EQ(LE16At(file, fmt.position + 8), c.tag);
    EXPECT_EQ(LE16At(file, fmt.position + 10), 4u);
    EXPECT_EQ(LE16At(file, fmt.position + 20), 4u);
    const WrittenChunk data = ChunkNamed(walk, "data");
    EXPECT_EQ(data.size, 4096u);
    const std::vector<uint8_t> expected = Interleaved(mono, 4, 1, kFrames, c.silence);
    EXPECT_EQ(BytesAt(file, data.position + 8, expected.size()), expected);
    EXPECT_EQ(BytesAt(file, data.position + 8 + expected.size(), data.size - expected.size()),
              std::vector<uint8_t>(data.size - expected.size(), c.silence));

    // libsndfile decodes each merged channel as it decodes its channel file.
    std::vector<std::vector<int16_t>> merged;
    std::string error;
    ASSERT_TRUE(testsupport::ReadSndfileShorts(OutputPath(), &merged, &error)) << error;
    ASSERT_EQ(merged.size(), 4u);
    for (int number : {1, 2, 4}) {
        std::vector<std::vector<int16_t>> single;
        ASSERT_TRUE(testsupport::ReadSndfileShorts(src + "/take_" + std::to_string(number) + ".wav", &single, &error))
            << error;
        ASSERT_EQ(single.size(), 1u);
        EXPECT_EQ(std::vector<int16_t>(merged[number - 1].begin(), merged[number - 1].begin() + kFrames), single[0])
            << "channel " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Codings, MergedCodings,
                         ::testing::Values(CodingCase{"ALaw", 6, 0xD5}, CodingCase{"MuLaw", 7, 0xFF}), CaseName());

}  // namespace
}  // namespace mergetest
