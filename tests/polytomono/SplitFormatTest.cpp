// What the split cuts and what it refuses by format, and the silence it fills with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"

namespace {

using splittest::ChunksOf;
using splittest::Exists;
using splittest::FindEntry;
using splittest::SplitHarness;
using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// Checks which sample formats the split takes, which it refuses and which byte it pads with. Small
// helpers bend a stock WaveFormat into the header a case needs, WaveBuilder turns that into a
// source file, and SplitHarness runs the job and records its reports. Refused formats must give an
// exact message and leave no stem folder. Accepted ones have their mono files read back, located
// with ChunksOf and FindEntry, and compared with the source bytes. The silence tests also decode
// the result through libsndfile, so that an independent reader judges the fill.
WaveFormat Tagged(uint16_t tag, uint16_t channels, uint16_t bits, uint16_t blockAlign)
{
    WaveFormat format = WaveFormat::Pcm(channels, bits, 8000);
    format.formatTag = tag;
    // Set apart from channels and bits so that a case can contradict them: Tagged(1, 2, 16, 5)
    // claims 5 bytes for a frame that needs 2 * 2 = 4.
    format.blockAlign = blockAlign;
    return format;
}

// Replaces just the sub-format, so the outer tag still says extensible; the expected message
// therefore quotes both numbers, 0xFFFE and the sub-format.
WaveFormat ExtensibleOf(uint16_t subFormat)
{
    WaveFormat format = WaveFormat::Extensible(2, 16, 48000);
    format.subFormat = subFormat;
    return format;
}

// One refused header with its expected text. The name becomes the suffix of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct RefusedCase {
    const char* name;
    WaveFormat format;
    const char* reason;  // the whole reason after the path
};

class RefusedFormat : public testing::TestWithParam<RefusedCase> {};

// Refused before anything is written: no stem folder, no mono file.
TEST_P(RefusedFormat, IsNamedAndNothingIsWritten)
{
    const RefusedCase& c = GetParam();
    SplitHarness h;
    // 4096 bytes make two blocks of 2048 for the IMA case and four of 1024 for the MS case, so the
    // source is not short of data when it is refused.
    const std::string path = h.Source("take.wav", WaveBuilder().Fmt(c.format).Data(std::vector<uint8_t>(4096, 0x11)));
    // Bit 0 of the mask selects channel 1 and bit 1 channel 2, so 0x3 asks for both.
    const JobOutcome outcome = h.Split(path, 0x3);
    EXPECT_EQ(outcome.result, JobResult::Failed);
    // Compared whole, not searched for a part, so any change to the wording or the line breaks of
    // the message has to be made here too.
    EXPECT_EQ(outcome.message, path + "\r\n\r\n" + c.reason);
    EXPECT_EQ(h.reports, std::vector<std::string>(1, outcome.message));
    EXPECT_FALSE(Exists(h.outFolder + "/take"));
}

// The first five cases are refused for their coding, the last two for their frame size. In the
// last, 24 bits need 3 bytes, so two channels need 6 while the header says 4.
INSTANTIATE_TEST_SUITE_P(
    Formats, RefusedFormat,
    testing::Values(
        RefusedCase{"ImaAdpcm", Tagged(0x0011, 2, 4, 2048),
                    "The file holds IMA ADPCM samples (format 0x0011), which cannot be split by channel."},
        RefusedCase{"MsAdpcm", Tagged(0x0002, 2, 4, 1024),
                    "The file holds MS ADPCM samples (format 0x0002), which cannot be split by channel."},
        RefusedCase{"Mp3", Tagged(0x0055, 2, 0, 1),
                    "The file holds MPEG Layer 3 samples (format 0x0055), which cannot be split by channel."},
        RefusedCase{"UnknownTag", Tagged(0x1234, 2, 16, 4),
                    "The file holds format 0x1234 samples, which cannot be split by channel."},
        RefusedCase{"ExtensibleAdpcm", ExtensibleOf(0x0011),
                    "The file holds IMA ADPCM samples (format 0xFFFE, sub-format 0x0011), which cannot be split by "
                    "channel."},
        RefusedCase{"BlockAlignNotChannelsTimesContainer", Tagged(1, 2, 16, 5),
                    "The fmt chunk gives a block align of 5 bytes for 2 channels of 2-byte samples, so its frames "
                    "cannot be split by channel."},
        RefusedCase{"ContainerNarrowerThanItsBits", Tagged(1, 2, 24, 4),
                    "The fmt chunk gives a block align of 4 bytes for 2 channels of 3-byte samples, so its frames "
                    "cannot be split by channel."}),
    [](const testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

// A block align of 0 says nothing of the frame: the bits give each sample's container, the split
// goes on with a warning, and the mono files give their real block align.
TEST(SplitBlockAlignZero, SplitsWithTheContainerOfTheBitsAndAWarning)
{
    SplitHarness h;
    const uint32_t frames = 500;
    std::vector<uint8_t> data(frames * 2 * 3);
    // The step of 7 is odd, so all 256 byte values pass before the pattern repeats. Bytes 3 apart
    // differ by 21 modulo 256, which makes swapped channels or a shifted sample show up.
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<uint8_t>(k * 7 + 1);
    const std::string path = h.Source("take.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 24, 8000)).Data(data));
    // The builder writes the block align a format stands for; the field is zeroed afterwards.
    std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
    // The entry's position is that of the chunk header, so the chunk's body starts 8 bytes later,
    // behind the ID and the size.
    const auto sourceFmt = FindEntry(ChunksOf(bytes), "fmt ");
    ASSERT_TRUE(sourceFmt.has_value());
    // The block align is the 16-bit field at offset 12 of the fmt body, behind the tag, channels,
    // sample rate and byte rate. Both of its bytes are cleared.
    bytes[sourceFmt->position + 8 + 12] = 0;
    bytes[sourceFmt->position + 8 + 13] = 0;
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes));
    const JobOutcome outcome = h.Split(path, 0x3);
    ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
    // The warning travels through the same reports as an error, so the completed result is what
    // tells the two apart.
    EXPECT_EQ(h.reports, std::vector<std::string>{path + "\r\n\r\nThe fmt chunk gives a block align of 0, so each "
                                                         "sample was taken as 3 bytes, the container of its 24 bits; "
                                                         "the mono files give their real block align."});
    for (int channel = 1; channel <= 2; ++channel) {
        const std::vector<uint8_t> mono = h.Mono("take", channel);
        const auto fmt = FindEntry(ChunksOf(mono), "fmt ");
        const auto entry = FindEntry(ChunksOf(mono), "data");
        ASSERT_TRUE(fmt.has_value() && entry.has_value());
        // One channel of 3 bytes gives 3. This is the low byte of the little-endian field.
        EXPECT_EQ(mono[fmt->position + 8 + 12], 3) << "nBlockAlign";
        for (uint32_t frame = 0; frame < frames; ++frame) {
            for (int b = 0; b < 3; ++b) {
                // Source frames are 6 bytes and mono frames 3. For channel 2, frame 1, byte 0,
                // mono byte 3 must equal source byte 1 * 6 + 1 * 3 + 0 = 9.
                ASSERT_EQ(mono[entry->position + 8 + frame * 3 + b], data[frame * 6 + (channel - 1) * 3 + b])
                    << "channel " << channel << " frame " << frame;
            }
        }
    }
}

struct SilenceCase {
    const char* name;
    WaveFormat format;  // two channels, one byte per sample unless said
    // The byte expected both in channel 2's missing sample and in the rest of the block.
    uint8_t silence;
};

class SplitSilence : public testing::TestWithParam<SilenceCase> {};

// 1001 frames and one byte more: channel 2's last sample is missing, and 2048 - 1002 = 1046
// bytes of fill follow each mono file's samples.
TEST_P(SplitSilence, FillsThePartialFrameAndTheBlockWithTheCodingsSilence)
{
    const SilenceCase& c = GetParam();
    const uint32_t frames = 1001;
    // 2003 bytes: the last one, at index 2002, is channel 1's sample of a frame that channel 2
    // never completes.
    std::vector<uint8_t> data(frames * 2 + 1);
    for (std::size_t k = 0; k < data.size(); ++k) {
        data[k] = static_cast<uint8_t>(0x20 + k % 64);  // never a silence byte
    }
    SplitHarness h;
    const std::string path = h.Source("take.wav", WaveBuilder().Fmt(c.format).Data(data));
    const JobOutcome outcome = h.Split(path, 0x3);
    ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;

    for (int channel = 1; channel <= 2; ++channel) {
        const std::vector<uint8_t> mono = h.Mono("take", channel);
        const auto entry = FindEntry(ChunksOf(mono), "data");
        ASSERT_TRUE(entry.has_value());
        // The partial frame counts as a sample, so 1002 bytes are rounded up to one block of 2048.
        ASSERT_EQ(entry->size, 2048u);
        const std::size_t first = entry->position + 8;
        for (uint32_t frame = 0; frame < frames; ++frame) {
            ASSERT_EQ(mono[first + frame], data[frame * 2 + (channel - 1)]) << "frame " << frame;
        }
        // Frame 1001 holds channel 1's last byte; channel 2 has none there.
        EXPECT_EQ(mono[first + frames], channel == 1 ? data[frames * 2] : c.silence);
        // Starts one past the partial frame, at sample 1002, because sample 1001 differs between
        // the channels and was checked above.
        const std::vector<uint8_t> fill(mono.begin() + static_cast<std::ptrdiff_t>(first + frames + 1),
                                        mono.begin() + static_cast<std::ptrdiff_t>(first + 2048));
        EXPECT_EQ(fill, std::vector<uint8_t>(2048 - frames - 1, c.silence));

        // libsndfile hears silence in the fill: 0 for PCM and µ-law, A-law's smallest step.
        std::vector<std::vector<int16_t>> decoded;
        std::string error;
        ASSERT_TRUE(testsupport::ReadSndfileShorts(h.MonoPath("take", channel), &decoded, &error)) << error;
        ASSERT_EQ(decoded.size(), 1u);
        ASSERT_EQ(decoded[0].size(), 2048u);
        // A-law has no code for zero, so the bound is 8 and not 0.
        for (std::size_t k = frames + 1; k < 2048; ++k) {
            ASSERT_LE(std::abs(decoded[0][k]), 8) << "sample " << k;
        }
    }
}

// The extensible case expects the same 0x80 as plain 8-bit PCM: the fill must follow the coding
// inside the extensible header, not the outer tag.
INSTANTIATE_TEST_SUITE_P(Formats, SplitSilence,
                         testing::Values(SilenceCase{"EightBitPcm", WaveFormat::Pcm(2, 8, 8000), 0x80},
                                         SilenceCase{"ALaw", Tagged(6, 2, 8, 2), 0xD5},
                                         SilenceCase{"MuLaw", Tagged(7, 2, 8, 2), 0xFF},
                                         SilenceCase{"ExtensibleEightBit", WaveFormat::Extensible(2, 8, 8000), 0x80}),
                         [](const testing::TestParamInfo<SilenceCase>& test) { return std::string(test.param.name); });

// Wider PCM keeps its zero fill, and 8-bit PCM reads back as silence in the byte view too.
TEST(SplitSilence, EightBitFillReadsAsSilenceAndSixteenBitFillStaysZero)
{
    SplitHarness h;
    const std::string eight = h.Source("eight.wav", WaveBuilder().Fmt(WaveFormat::Pcm(2, 8, 8000)).DataFrames(100));
    const std::string sixteen = h.Source("sixteen.wav",
                                         WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 8000)).DataFrames(100));
    // Both rows run in one job with the 8-bit one first, so a fill byte carried over from it would
    // show up as nonzero bytes in the second file.
    ASSERT_EQ(h.Split({{eight, 0x1}, {sixteen, 0x1}}).result, JobResult::Completed);

    testsupport::SndfileAudio audio;
    std::string error;
    ASSERT_TRUE(testsupport::ReadWithSndfile(h.MonoPath("eight", 1), &audio, &error)) << error;
    // One byte per sample makes the 2048-byte block 2048 samples. The assertion also guards the
    // begin() + 100 below.
    ASSERT_EQ(audio.channelInts[0].size(), 2048u);
    EXPECT_EQ(std::vector<int32_t>(audio.channelInts[0].begin() + 100, audio.channelInts[0].end()),
              std::vector<int32_t>(2048 - 100, 0));

    const std::vector<uint8_t> mono = h.Mono("sixteen", 1);
    const auto entry = FindEntry(ChunksOf(mono), "data");
    ASSERT_TRUE(entry.has_value());
    // 100 samples of 2 bytes end at byte 200 of the data, and the other 1848 bytes of the block
    // are fill.
    const auto fill = std::vector<uint8_t>(mono.begin() + static_cast<std::ptrdiff_t>(entry->position + 8 + 200),
                                           mono.begin() + static_cast<std::ptrdiff_t>(entry->position + 8 + 2048));
    EXPECT_EQ(fill, std::vector<uint8_t>(2048 - 200, 0));
}

}  // namespace
