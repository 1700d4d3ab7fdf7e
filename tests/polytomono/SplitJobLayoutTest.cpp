// The byte layout of the mono files the split job writes: header, pad, samples, trailing chunks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"

namespace {

using splittest::ChannelPattern;
using splittest::ChunkEntry;
using splittest::ChunksOf;
using splittest::FindEntry;
using splittest::SplitHarness;
using testsupport::BytesOf;
using testsupport::LE16At;
using testsupport::LE32At;
using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// The range is clamped to the vector: a start past the end gives an empty result and a long count
// stops at the last byte. A mono file that came out too short therefore fails its comparison with
// a readable difference, and nothing is read out of bounds.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t count)
{
    if (from > bytes.size()) {
        return {};
    }
    const std::size_t end = std::min(bytes.size(), from + count);
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

// A ChunkEntry's position is that of the chunk's header, so the body begins 8 bytes later, after
// the four-byte id and the four-byte size. The pad byte of an odd chunk is not part of the result,
// since the size field does not count it.
std::vector<uint8_t> BodyOf(const std::vector<uint8_t>& file, const ChunkEntry& chunk)
{
    return Slice(file, chunk.position + 8, chunk.size);
}

std::vector<std::string> IdsOf(const std::vector<ChunkEntry>& chunks)
{
    std::vector<std::string> ids;
    for (const ChunkEntry& chunk : chunks) {
        ids.push_back(chunk.id);
    }
    return ids;
}

// Overwrites two bytes in place, low byte first. The vector must already reach at + 2, because
// indexing does not grow it.
void PutLE16(std::vector<uint8_t>& bytes, std::size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Byte k takes bits 8k to 8k + 7, so 96000 (0x00017700) is stored as 00 77 01 00. As with PutLE16,
// the four bytes must already exist.
void PutLE32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k) {
        bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
    }
}

// The pad chunk's header takes the place of the source's data header, its body starts where the
// source's samples did, and the data header follows. That makes padSize = 32768 - 8 -
// sourceFirstSample, for example 32760 - 2048 = 30712.
struct OffsetCase {
    uint32_t sourceFirstSample;
    // Signed so that -1 can stand apart from 0, which is a real case: a pad chunk that is only a
    // header.
    int64_t padSize;  // -1: no pad chunk
    uint32_t monoFirstSample;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe the
// parameter in failure messages.
void PrintTo(const OffsetCase& c, std::ostream* out)
{
    *out << "source samples at " << c.sourceFirstSample;
}

class FirstSampleOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(FirstSampleOffset, PadChunkMovesTheFirstSampleTo32768WhenTheHeaderLeavesRoom)
{
    const OffsetCase c = GetParam();
    const WaveFormat format = WaveFormat::Pcm(2, 16, 48000);
    WaveBuilder wave;
    // RIFF header 12 + fmt 24 + JUNK header 8 + data header 8 = 52 bytes around the filler.
    wave.Fmt(format).Chunk("JUNK", std::vector<uint8_t>(c.sourceFirstSample - 52, 0x11)).DataFrames(100);
    // Checks the filler arithmetic above. Each filler length is even (2048 - 52 = 1996), so no pad
    // byte shifts the data chunk.
    ASSERT_EQ(wave.PositionOf("data") + 8, c.sourceFirstSample);
    SplitHarness h;
    // The second argument is a bit mask of the channels to write, with bit 0 for channel 1. 0x3
    // asks for both files, which the loop then reads.
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x3).result, JobResult::Completed);

    for (int channel = 1; channel <= 2; ++channel) {
        const std::vector<uint8_t> mono = h.Mono("take", channel);
        const auto chunks = ChunksOf(mono);
        const auto pad = FindEntry(chunks, "pad ");
        if (c.padSize < 0) {
            EXPECT_FALSE(pad.has_value());
        } else {
            ASSERT_TRUE(pad.has_value());
            // The first 8 bytes that differ in layout from the source are those of its data
            // header, where the pad chunk now begins.
            EXPECT_EQ(pad->position, c.sourceFirstSample - 8u);
            EXPECT_EQ(pad->size, static_cast<uint32_t>(c.padSize));
            EXPECT_EQ(BodyOf(mono, *pad), std::vector<uint8_t>(c.padSize, 0));
        }
        const auto data = FindEntry(chunks, "data");
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->position + 8, c.monoFirstSample);
        // 100 frames of one 16-bit channel are 200 bytes. File names count channels from 1 but
        // ChannelPattern counts from 0, hence channel - 1.
        EXPECT_EQ(Slice(mono, c.monoFirstSample, 200), ChannelPattern(format, 100, channel - 1));
        // The RIFF size counts what follows the id and the size field itself, so it is the file
        // length less 8, with the pad chunk included.
        EXPECT_EQ(LE32At(mono, 4), mono.size() - 8) << "RIFF size";
    }
}

// The values sit around the limit. At 32760 the pad header and the data header fill exactly the 8
// + 8 bytes from 32752 to 32768, so the pad is empty. At 32764 two headers would end at 32772, so
// there is no pad and the samples stay where they were, as they do at 40000.
INSTANTIATE_TEST_SUITE_P(HeaderLengths, FirstSampleOffset,
                         testing::Values(OffsetCase{2048, 30712, 32768}, OffsetCase{32760, 0, 32768},
                                         OffsetCase{32764, -1, 32764}, OffsetCase{40000, -1, 40000}),
                         [](const testing::TestParamInfo<OffsetCase>& test) {
                             return "SourceSamplesAt" + std::to_string(test.param.sourceFirstSample);
                         });

struct FormatCase {
    const char* name;
    WaveFormat format;
    // Size of the container one sample occupies, which can be larger than its valid bits need: 24
    // valid bits in a 32-bit container count as 4.
    uint16_t bytesPerSample;
};

class MonoFormat : public testing::TestWithParam<FormatCase> {};

// Everything ahead of the samples is the source's, but for three fmt fields (and an EXTENSIBLE
// file's speaker mask) and the RIFF size.
TEST_P(MonoFormat, HeaderIsTheSourcesWithOneChannelFields)
{
    const FormatCase c = GetParam();
    WaveBuilder wave;
    // The chunks around fmt show that copying is not limited to fmt: a 602-byte bext ahead of it,
    // which has no coding history to rewrite, and an odd JUNK behind it, whose pad byte also
    // belongs to the compared header.
    wave.Chunk("bext", std::vector<uint8_t>(602, 0x42)).Fmt(c.format).Chunk("JUNK", {1, 2, 3}).DataFrames(50);
    const std::vector<uint8_t> source = wave.Bytes();
    // The comparison ends where the source's data header begins. From there on the mono file may
    // hold a pad chunk that the source does not have.
    const auto headerLength = static_cast<std::size_t>(wave.PositionOf("data"));
    SplitHarness h;
    // 0x4 selects the third channel alone, so each format in the list needs at least three
    // channels.
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x4).result, JobResult::Completed);

    const std::vector<uint8_t> mono = h.Mono("take", 3);
    std::vector<uint8_t> expected = Slice(source, 0, headerLength);
    const auto fmt = static_cast<std::size_t>(wave.PositionOf("fmt "));
    // This field is taken from the mono file's own length, because it depends on the padding and
    // the zero fill as well as on the header.
    PutLE32(expected, 4, static_cast<uint32_t>(mono.size() - 8));
    // Offsets count from the chunk header: 8 bytes of header plus the field's offset in the body.
    // 10 is nChannels, 16 is nAvgBytesPerSec and 20 is nBlockAlign. For the 24-bit case at 96000
    // Hz the rate becomes 96000 * 3 = 288000.
    PutLE16(expected, fmt + 10, 1);
    PutLE32(expected, fmt + 16, c.format.sampleRate * c.bytesPerSample);
    PutLE16(expected, fmt + 20, c.bytesPerSample);
    if (c.format.formatTag == testsupport::kTagExtensible) {
        PutLE32(expected, fmt + 8 + 20, 0x4);  // the third speaker of the source's mask
    }
    EXPECT_EQ(Slice(mono, 0, headerLength), expected);

    const auto data = FindEntry(ChunksOf(mono), "data");
    ASSERT_TRUE(data.has_value());
    // The start is read from the data chunk, since this test is about the header's content and
    // leaves the offset to FirstSampleOffset.
    EXPECT_EQ(Slice(mono, data->position + 8, 50u * c.bytesPerSample), ChannelPattern(c.format, 50, 2));
}

// Here the container size cannot be had from the bit depth by whole division: 20 / 8 gives 2,
// while a block align of 12 over 4 channels gives the right 3.
WaveFormat TwentyBitInThreeBytes()
{
    return WaveFormat::Pcm(4, 20, 48000);  // block align 12: 3-byte containers
}

INSTANTIATE_TEST_SUITE_P(Formats, MonoFormat,
                         testing::Values(FormatCase{"Pcm16", WaveFormat::Pcm(4, 16, 48000), 2},
                                         FormatCase{"Pcm24", WaveFormat::Pcm(3, 24, 96000), 3},
                                         FormatCase{"TwentyBitInThreeBytes", TwentyBitInThreeBytes(), 3},
                                         FormatCase{"Float32", WaveFormat::Float(3, 44100), 4},
                                         FormatCase{"Extensible24In32",
                                                    WaveFormat::Extensible(6, 32, 48000, testsupport::kTagPcm, 24), 4}),
                         [](const testing::TestParamInfo<FormatCase>& test) { return std::string(test.param.name); });

// dataBytes is the length of the source's data chunk and samples the number each channel must get,
// rounded up. With 4-byte frames, 4000 bytes are 1000 frames, and 4002 bytes are 1000 frames and
// half of another, so 1001.
struct DataSizeCase {
    uint32_t dataBytes;
    uint32_t samples;
};

void PrintTo(const DataSizeCase& c, std::ostream* out)
{
    *out << c.dataBytes << " data bytes";
}

class SampleData : public testing::TestWithParam<DataSizeCase> {};

// 16-bit stereo: a partial last frame still gives each channel a sample, zero where data ended.
TEST_P(SampleData, IsZeroFilledToAMultipleOf2048Bytes)
{
    const DataSizeCase c = GetParam();
    const WaveFormat format = WaveFormat::Pcm(2, 16, 48000);
    std::vector<uint8_t> frames = testsupport::PatternFrames(format, c.samples);
    // Cuts the last frame where the case wants it: 1001 frames are 4004 bytes, and 4002 keeps the
    // left sample of the last one but drops the right.
    frames.resize(c.dataBytes);
    WaveBuilder wave;
    wave.Fmt(format).Data(frames);
    SplitHarness h;
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x3).result, JobResult::Completed);

    for (uint16_t channel = 0; channel < 2; ++channel) {
        const std::vector<uint8_t> mono = h.Mono("take", channel + 1);
        const auto data = FindEntry(ChunksOf(mono), "data");
        ASSERT_TRUE(data.has_value());
        // The size field counts the zero fill too. The samples alone take 2000 or 2002 bytes.
        EXPECT_EQ(data->size, 2048u);
        std::vector<uint8_t> expected;
        for (uint32_t frame = 0; frame < c.samples; ++frame) {
            // Builds the expected channel by hand from interleaved frames: 4 bytes to a frame, 2
            // to a sample. In the 4002-byte case frame 1000 puts the left sample at 4000, still
            // inside the data, and the right one at 4002, past its end, so that sample is zero.
            const std::size_t at = frame * 4u + channel * 2u;
            for (std::size_t k = at; k < at + 2; ++k) {
                expected.push_back(k < frames.size() ? frames[k] : 0);
            }
        }
        expected.resize(2048, 0);
        EXPECT_EQ(BodyOf(mono, *data), expected) << "channel " << channel + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(DataSizes, SampleData, testing::Values(DataSizeCase{4000, 1000}, DataSizeCase{4002, 1001}),
                         [](const testing::TestParamInfo<DataSizeCase>& test) {
                             return std::to_string(test.param.dataBytes) + "Bytes";
                         });

// text is the whole history expected, with its line ends as written: a CR LF after PCM and a lone
// CR after each later part.
struct HistoryCase {
    uint16_t bits;
    uint32_t rate;
    bool bextAfterData;
    const char* text;
};

void PrintTo(const HistoryCase& c, std::ostream* out)
{
    *out << c.bits << " bit " << c.rate << " Hz" << (c.bextAfterData ? ", bext after the data" : "");
}

class CodingHistory : public testing::TestWithParam<HistoryCase> {};

TEST_P(CodingHistory, Bext858GetsTheMonoCodingHistory)
{
    const HistoryCase c = GetParam();
    const WaveFormat format = WaveFormat::Pcm(2, c.bits, c.rate);
    // 858 bytes are the 602 bytes of fixed bext fields plus 256 for the history. The nonzero
    // filler shows both a fixed field that was touched and old history that was left behind.
    std::vector<uint8_t> bext(858, 0x5A);
    WaveBuilder wave;
    // The rewrite must not depend on where the chunk stands, so one case puts bext behind the
    // samples.
    if (c.bextAfterData) {
        wave.Fmt(format).DataFrames(10).Chunk("bext", bext);
    } else {
        wave.Chunk("bext", bext).Fmt(format).DataFrames(10);
    }
    SplitHarness h;
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x2).result, JobResult::Completed);

    const std::vector<uint8_t> mono = h.Mono("take", 2);
    const auto chunk = FindEntry(ChunksOf(mono), "bext");
    ASSERT_TRUE(chunk.has_value());
    // The first 602 bytes stay the source's. The text follows and zeros fill the rest: for 24 bit
    // at 44.1 kHz the text is 24 bytes, which leaves 232 zeros.
    std::vector<uint8_t> expected(602, 0x5A);
    const std::vector<uint8_t> text = BytesOf(c.text);
    expected.insert(expected.end(), text.begin(), text.end());
    expected.resize(858, 0);
    EXPECT_EQ(BodyOf(mono, *chunk), expected);
}

// The rates cover whole kilohertz, one decimal place (44.1 and 88.2), and 22050, whose fraction is
// dropped to give 22kHz.
INSTANTIATE_TEST_SUITE_P(Rates, CodingHistory,
                         testing::Values(HistoryCase{24, 44100, false, "PCM\r\nmono\r24bit\r44.1kHz\r"},
                                         HistoryCase{16, 48000, false, "PCM\r\nmono\r16bit\r48kHz\r"},
                                         HistoryCase{24, 88200, false, "PCM\r\nmono\r24bit\r88.2kHz\r"},
                                         HistoryCase{24, 96000, false, "PCM\r\nmono\r24bit\r96kHz\r"},
                                         HistoryCase{16, 22050, false, "PCM\r\nmono\r16bit\r22kHz\r"},
                                         HistoryCase{24, 48000, true, "PCM\r\nmono\r24bit\r48kHz\r"}),
                         [](const testing::TestParamInfo<HistoryCase>& test) {
                             return std::to_string(test.param.bits) + "Bit" + std::to_string(test.param.rate) + "Hz" +
                                    (test.param.bextAfterData ? "BextAfterData" : "");
                         });

TEST(SplitLayout, BextOfAnotherSizeIsCopiedUnchanged)
{
    // One size has no room for a history and the other is just above 858, so the rewrite must hang
    // on the exact size and not on a minimum.
    for (const std::size_t size : {std::size_t{602}, std::size_t{860}}) {
        std::vector<uint8_t> bext(size);
        for (std::size_t k = 0; k < size; ++k) {
            // The values step by 7 and wrap at 256, so neighbouring bytes differ and a shifted
            // copy would not compare equal.
            bext[k] = static_cast<uint8_t>(k * 7 + 1);
        }
        WaveBuilder wave;
        wave.Chunk("bext", bext).Fmt(WaveFormat::Pcm(2, 24, 48000)).DataFrames(10);
        SplitHarness h;
        ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x1).result, JobResult::Completed);
        const std::vector<uint8_t> mono = h.Mono("take", 1);
        const auto chunk = FindEntry(ChunksOf(mono), "bext");
        ASSERT_TRUE(chunk.has_value());
        EXPECT_EQ(BodyOf(mono, *chunk), bext) << "bext of " << size;
    }
}

class TrailingChunks : public testing::TestWithParam<bool> {};

// Chunks after the samples follow the mono samples unchanged, each odd one with its pad byte,
// whether or not the source's writer put the pad bytes in.
TEST_P(TrailingChunks, FollowTheSamplesWithTheirPadBytes)
{
    const bool dataPadded = GetParam();
    const WaveFormat format = WaveFormat::Pcm(1, 24, 48000);
    // Used only as a bag of chunks: its Body is appended to the wave below and is compared with
    // later. iXML (9 bytes) and cart (3 bytes) are odd and lack their pad byte, while the chunk
    // inside LIST keeps its own.
    WaveBuilder tail;
    tail.Chunk("iXML", BytesOf("<BWFXML/>"))
        .NoPad()
        .List("INFO", WaveBuilder().Chunk("ISFT", BytesOf("odd")))
        .Chunk("cue ", std::vector<uint8_t>(4, 0))
        .Chunk("cart", BytesOf("end"))
        .NoPad();
    WaveBuilder wave;
    wave.Fmt(format).DataFrames(333);  // 999 bytes: an odd data chunk
    if (!dataPadded) {
        // NoPad acts on the chunk added last, here data, so it has to come before the tail is
        // appended.
        wave.NoPad();
    }
    wave.Raw(tail.Body());
    SplitHarness h;
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x1).result, JobResult::Completed);

    const std::vector<uint8_t> mono = h.Mono("take", 1);
    const auto chunks = ChunksOf(mono);
    EXPECT_EQ(IdsOf(chunks), (std::vector<std::string>{"fmt ", "pad ", "data", "iXML", "LIST", "cue ", "cart"}));
    // Must be fatal, because the checks below index the list up to 6.
    ASSERT_EQ(chunks.size(), 7u);
    EXPECT_EQ(BodyOf(mono, chunks[3]), BytesOf("<BWFXML/>"));
    const auto list = static_cast<std::size_t>(tail.BodyPositionOf("LIST"));
    // The list is compared as one block, so the ISFT chunk inside it must come through with its
    // inner pad byte.
    EXPECT_EQ(BodyOf(mono, chunks[4]), Slice(tail.Body(), list + 8, chunks[4].size));
    EXPECT_EQ(BodyOf(mono, chunks[6]), BytesOf("end"));
    EXPECT_EQ(mono.size(), chunks[6].position + 8 + 3 + 1) << "the last odd chunk ends with its pad byte";
    EXPECT_EQ(LE32At(mono, 4), mono.size() - 8);
}

INSTANTIATE_TEST_SUITE_P(DataPad, TrailingChunks, testing::Bool(), [](const testing::TestParamInfo<bool>& test) {
    return std::string(test.param ? "DataPadded" : "DataPadLeftOut");
});

// A writer that left out a pad byte ahead of the samples: the mono header gets it, so the file
// is walkable by a strict reader and its samples still begin at 32768.
TEST(SplitLayout, OddChunkAheadOfTheSamplesGetsItsPadByte)
{
    const WaveFormat format = WaveFormat::Pcm(2, 16, 48000);
    WaveBuilder wave;
    // Without the pad byte the source's data header lies at the odd offset 12 + 24 + 8 + 3 = 47.
    wave.Fmt(format).Chunk("odd ", {1, 2, 3}).NoPad().DataFrames(10);
    SplitHarness h;
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x2).result, JobResult::Completed);

    const std::vector<uint8_t> mono = h.Mono("take", 2);
    const auto chunks = ChunksOf(mono);
    EXPECT_EQ(IdsOf(chunks), (std::vector<std::string>{"fmt ", "odd ", "pad ", "data"}));
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(BodyOf(mono, chunks[1]), (std::vector<uint8_t>{1, 2, 3}));
    // With the pad byte added, the odd chunk ends at 48 and the pad chunk starts there. Its body
    // runs from 56 to 32760, where the data header takes the last 8 bytes ahead of the samples.
    EXPECT_EQ(chunks[3].position, 32760u);
    EXPECT_EQ(LE16At(mono, chunks[0].position + 8 + 2), 1) << "nChannels";
    EXPECT_EQ(Slice(mono, 32768, 20), ChannelPattern(format, 10, 1));
}

TEST(SplitLayout, FmtAfterTheSamplesIsPatchedToo)
{
    const WaveFormat format = WaveFormat::Pcm(2, 24, 48000);
    WaveBuilder wave;
    // With data first, the sample layout is not known until the chunks behind the samples have
    // been read, and fmt has to be patched among the trailing chunks.
    wave.Data(testsupport::PatternFrames(format, 100)).Fmt(format).Chunk("iXML", BytesOf("x"));
    SplitHarness h;
    ASSERT_EQ(h.Split(h.Source("take.wav", wave), 0x2).result, JobResult::Completed);

    const std::vector<uint8_t> mono = h.Mono("take", 2);
    const auto chunks = ChunksOf(mono);
    const auto data = FindEntry(chunks, "data");
    const auto fmt = FindEntry(chunks, "fmt ");
    ASSERT_TRUE(data.has_value());
    ASSERT_TRUE(fmt.has_value());
    // The chunk keeps its place behind the samples and is not moved to the header.
    EXPECT_GT(fmt->position, data->position);
    EXPECT_EQ(LE16At(mono, fmt->position + 8 + 2), 1) << "nChannels";
    EXPECT_EQ(LE32At(mono, fmt->position + 8 + 4), 48000u) << "nSamplesPerSec";
    // One channel of 3-byte samples at 48000 Hz: 48000 * 3 = 144000. The rate and the bit depth
    // around it stay the source's.
    EXPECT_EQ(LE32At(mono, fmt->position + 8 + 8), 144000u) << "nAvgBytesPerSec";
    EXPECT_EQ(LE16At(mono, fmt->position + 8 + 12), 3) << "nBlockAlign";
    EXPECT_EQ(LE16At(mono, fmt->position + 8 + 14), 24) << "wBitsPerSample";
    EXPECT_EQ(Slice(mono, data->position + 8, 300), ChannelPattern(format, 100, 1));
    EXPECT_TRUE(FindEntry(chunks, "iXML").has_value());
}

}  // namespace
