// Splitting RF64 and BW64 sources built with ds64 chunks, and RIFF sources whose data size cannot say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "polytomono/ScanWaveFolder.h"
#include "tests/polytomono/SplitJobHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"

namespace {

using splittest::ChunksOf;
using splittest::FindEntry;
using splittest::SplitHarness;
using testsupport::Ds64Options;
using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

const WaveFormat kFormat = WaveFormat::Pcm(3, 24, 48000);
constexpr uint32_t kFrames = 700;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

Ds64Options WithTable()
{
    Ds64Options options;
    options.table = {{"JUNK", 6}};
    return options;
}

// A ds64 chunk whose data size runs past the end of the file.
Ds64Options LyingDataSize()
{
    Ds64Options options;
    options.dataSize = uint64_t{1} << 33;
    options.riffSize = uint64_t{1} << 34;
    return options;
}

// Every size in ds64 at its largest: positions made from them must not overflow.
Ds64Options AllSizesLargest()
{
    Ds64Options options;
    options.dataSize = UINT64_MAX;
    options.riffSize = UINT64_MAX;
    options.sampleCount = UINT64_MAX;
    return options;
}

struct LargeFormCase {
    const char* name;
    Ds64Options options;
    const char* form;
    const char* warning;  // "" when none
};

class SplitLargeForm : public testing::TestWithParam<LargeFormCase> {};

// Each mono file is a RIFF file (they fit in 4 GiB) with the first sample at 32768, the chunk after
// the samples behind its own, no ds64 chunk, and the source's channel as libsndfile reads it.
TEST_P(SplitLargeForm, WritesRiffMonoFilesWithTheSourceChannels)
{
    const LargeFormCase& c = GetParam();
    SplitHarness h;
    WaveBuilder wave;
    wave.Ds64(c.options, c.form).Chunk("bext", std::vector<uint8_t>(858)).Fmt(kFormat);
    if (!c.options.table.empty()) {
        wave.Chunk("JUNK", std::vector<uint8_t>(6)).StatedSize(0xFFFFFFFF);
    }
    wave.DataFrames(kFrames).Chunk("iXML", testsupport::BytesOf("<BWFXML/>"));
    const std::string path = h.Source("take.wav", wave);

    // The list shows the file with its format and size.
    const std::vector<WaveListRow> rows = ScanWaveFolder((h.temp.Path() + "/src").c_str());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].channels, 3);
    EXPECT_EQ(rows[0].bitsPerSample, 24);
    EXPECT_EQ(rows[0].sampleRate, 48000u);
    EXPECT_EQ(rows[0].fileSize, wave.Bytes().size());
    EXPECT_EQ(rows[0].channelMask, 0x7);

    const JobOutcome outcome = h.Split(path, 0x7);
    ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
    if (*c.warning == '\0') {
        EXPECT_TRUE(h.reports.empty()) << h.reports.front();
    } else {
        ASSERT_EQ(h.reports.size(), 1u);
        EXPECT_TRUE(Contains(h.reports[0], c.warning)) << h.reports[0];
    }
    const bool lying = *c.warning != '\0';
    for (int channel = 1; channel <= 3; ++channel) {
        SCOPED_TRACE(channel);
        const std::vector<uint8_t> mono = h.Mono("take", channel);
        EXPECT_EQ(testsupport::TextAt(mono, 0, 4), "RIFF");
        EXPECT_EQ(testsupport::LE32At(mono, 4), mono.size() - 8);
        const auto chunks = ChunksOf(mono);
        EXPECT_FALSE(FindEntry(chunks, "ds64"));
        const auto data = FindEntry(chunks, "data");
        ASSERT_TRUE(data);
        EXPECT_EQ(data->position, 32760u);
        EXPECT_EQ(data->size, 2048u * 3);  // 700 samples of 3 bytes, zero-filled to whole samples and blocks
        EXPECT_EQ(FindEntry(chunks, "iXML").has_value(), !lying) << "nothing follows samples that run to the end";
        EXPECT_EQ(mono.size() > 32768 + 2100, true);
        EXPECT_EQ(std::vector<uint8_t>(mono.begin() + 32768, mono.begin() + 32768 + 2100),
                  splittest::ChannelPattern(kFormat, kFrames, static_cast<uint16_t>(channel - 1)));
    }
    // libsndfile reads RF64 only, and takes no chunk size from the ds64 table.
    if (std::string(c.form) == "RF64" && !lying && c.options.table.empty()) {
        testsupport::SndfileAudio source;
        std::string error;
        ASSERT_TRUE(testsupport::ReadWithSndfile(path, &source, &error)) << error;
        for (int channel = 1; channel <= 3; ++channel) {
            testsupport::SndfileAudio mono;
            ASSERT_TRUE(testsupport::ReadWithSndfile(h.MonoPath("take", channel), &mono, &error)) << error;
            ASSERT_GE(mono.channelBytes[0].size(), source.channelBytes[channel - 1].size());
            EXPECT_TRUE(std::equal(source.channelBytes[channel - 1].begin(), source.channelBytes[channel - 1].end(),
                                   mono.channelBytes[0].begin()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ds64, SplitLargeForm,
    testing::Values(LargeFormCase{"Rf64AllOnes", {}, "RF64", ""},
                    LargeFormCase{"Rf64RealSizes", Ds64Options::RealSizes(), "RF64", ""},
                    LargeFormCase{"Rf64Table", WithTable(), "RF64", ""}, LargeFormCase{"Bw64AllOnes", {}, "BW64", ""},
                    LargeFormCase{"Bw64RealSizes", Ds64Options::RealSizes(), "BW64", ""},
                    LargeFormCase{"Bw64Table", WithTable(), "BW64", ""},
                    LargeFormCase{"Rf64LyingDs64", LyingDataSize(), "RF64", "shorter than its header says"},
                    LargeFormCase{"Bw64LyingDs64", LyingDataSize(), "BW64", "shorter than its header says"},
                    LargeFormCase{"Rf64LargestDs64", AllSizesLargest(), "RF64", "shorter than its header says"}),
    [](const testing::TestParamInfo<LargeFormCase>& test) { return std::string(test.param.name); });

// RF64 and BW64 without their ds64 chunk cannot be read: refused with the reason.
TEST(SplitLargeFormRefusal, WithoutDs64TheSourceIsRefused)
{
    for (const char* form : {"RF64", "BW64"}) {
        SplitHarness h;
        const std::string path =
            h.Source("take.wav", WaveBuilder().RiffId(form).Fmt(kFormat).DataFrames(10).StatedSize(0xFFFFFFFF));
        const JobOutcome outcome = h.Split(path, 0x1);
        EXPECT_EQ(outcome.result, JobResult::Failed);
        EXPECT_EQ(outcome.message, path + "\r\n\r\nThis " + form +
                                       " file has no ds64 chunk after its header, so its sizes cannot be read.");
    }
}

// A ds64 table that makes a chunk ahead of the samples run past the file hides the data chunk.
TEST(SplitLargeFormRefusal, TableSizePastTheFileHidesTheSamples)
{
    SplitHarness h;
    Ds64Options options;
    options.table = {{"JUNK", UINT64_MAX}};
    const std::string path = h.Source("take.wav", WaveBuilder()
                                                      .Ds64(options)
                                                      .Fmt(kFormat)
                                                      .Chunk("JUNK", std::vector<uint8_t>(4))
                                                      .StatedSize(0xFFFFFFFF)
                                                      .DataFrames(10));
    const JobOutcome outcome = h.Split(path, 0x1);
    EXPECT_EQ(outcome.result, JobResult::Failed);
    EXPECT_EQ(outcome.message, path + "\r\n\r\nThe file has no data chunk.");
}

// A plain RIFF data chunk of size 0xFFFFFFFF: whole frames up to the end of the file, a warning,
// nothing copied after the samples (the bytes there are samples, not chunks).
TEST(SplitRunsToEnd, DataSizeOfAllOnesTakesEveryWholeFrame)
{
    SplitHarness h;
    std::vector<uint8_t> samples = testsupport::PatternFrames(kFormat, kFrames);
    samples.insert(samples.end(), {1, 2, 3, 4, 5});  // a partial frame at the end
    const std::string path =
        h.Source("take.wav",
                 WaveBuilder().Fmt(kFormat).Data(samples).NoPad().StatedSize(0xFFFFFFFF).RiffSize(0xFFFFFFFF));
    const JobOutcome outcome = h.Split(path, 0x7);
    ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
    ASSERT_EQ(h.reports.size(), 1u);
    EXPECT_EQ(h.reports[0], path +
                                "\r\n\r\nThe data chunk's size field does not give the length of the samples (it holds "
                                "0xFFFFFFFF, or the samples pass 4 GiB), so they were taken to run to the end of the "
                                "file: 6300 bytes in 700 whole frames. Nothing after them was copied.");
    for (int channel = 1; channel <= 3; ++channel) {
        const std::vector<uint8_t> mono = h.Mono("take", channel);
        ASSERT_EQ(mono.size(), 32768u + 6144u) << "the samples and their zero fill, nothing after";
        EXPECT_EQ(testsupport::LE32At(mono, 32764), 6144u);
        EXPECT_EQ(std::vector<uint8_t>(mono.begin() + 32768, mono.begin() + 32768 + 2100),
                  splittest::ChannelPattern(kFormat, kFrames, static_cast<uint16_t>(channel - 1)));
    }
}

}  // namespace

namespace {

struct SizeZeroCase {
    const char* name;
    testsupport::WaveBuilder wave;
};

// A data size of 0 with the samples behind it, as a recorder that lost power leaves it (in the
// field, or in an RF64 file's ds64 chunk): every whole frame to the end, and a warning.
TEST(SplitRunsToEnd, DataSizeZeroWithSamplesBehindTakesEveryFrame)
{
    Ds64Options emptyDs64;
    emptyDs64.dataSize = 0;
    const SizeZeroCase cases[] = {
        {"SizeField", WaveBuilder().Fmt(kFormat).DataFrames(kFrames).StatedSize(0)},
        {"Rf64Ds64", WaveBuilder().Ds64(emptyDs64).Fmt(kFormat).DataFrames(kFrames)},
    };
    for (const SizeZeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        SplitHarness h;
        const std::string path = h.Source("take.wav", c.wave);
        const JobOutcome outcome = h.Split(path, 0x7);
        ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
        ASSERT_EQ(h.reports.size(), 1u);
        EXPECT_EQ(h.reports[0], path + "\r\n\r\nThe data chunk's size field says 0, but samples follow it, so they "
                                       "were taken to run to the end of the file: 6300 bytes in 700 whole frames. "
                                       "Nothing after them was copied.");
        for (int channel = 1; channel <= 3; ++channel) {
            const std::vector<uint8_t> mono = h.Mono("take", channel);
            ASSERT_EQ(mono.size(), 32768u + 6144u) << "the samples and their fill to whole blocks and frames";
            EXPECT_EQ(std::vector<uint8_t>(mono.begin() + 32768, mono.begin() + 32768 + 2100),
                      splittest::ChannelPattern(kFormat, kFrames, static_cast<uint16_t>(channel - 1)));
        }
    }
}

// A data chunk that really is empty, with chunks behind it: empty mono files that carry them.
TEST(SplitRunsToEnd, EmptyDataChunkWithChunksBehindStaysEmpty)
{
    SplitHarness h;
    const std::string path = h.Source("take.wav",
                                      WaveBuilder().Fmt(kFormat).Data({}).Chunk("umid", std::vector<uint8_t>(24, 7)));
    const JobOutcome outcome = h.Split(path, 0x1);
    ASSERT_EQ(outcome.result, JobResult::Completed) << outcome.message;
    EXPECT_TRUE(h.reports.empty());
    const std::vector<splittest::ChunkEntry> chunks = ChunksOf(h.Mono("take", 1));
    const auto data = FindEntry(chunks, "data");
    const auto umid = FindEntry(chunks, "umid");
    ASSERT_TRUE(data.has_value());
    ASSERT_TRUE(umid.has_value());
    EXPECT_EQ(data->size, 0u);
    EXPECT_EQ(umid->position, data->position + 8);
    EXPECT_EQ(umid->size, 24u);
}

}  // namespace
