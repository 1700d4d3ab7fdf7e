// Sources whose headers lie: each is converted cleanly (with a warning where samples were
// missing) or refused with a message naming it, and nothing half-written is left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"
#include "tests/faults/SourceSnapshot.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"
#include "job/SourceFormat.h"
#include "wave/WaveFile.h"

namespace faulttest {
namespace {

using testsupport::BytesOf;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// What a job must make of a source: its result, and a text of the one report it makes
// (empty: no report at all).
struct Expected {
    JobResult result;
    const char* text;
};

struct LyingCase {
    const char* name;
    // The source's format for this many channels (3 for a split, 1 for a merge's lead).
    std::function<WaveFormat(uint16_t channels)> format;
    std::function<WaveBuilder(const WaveFormat&)> wave;
    Expected split;
    Expected merge;
};

void PrintTo(const LyingCase& c, std::ostream* os)
{
    *os << c.name;
}

WaveFormat Pcm16(uint16_t channels)
{
    return WaveFormat::Pcm(channels, 16, 48000);
}

WaveBuilder Plain(const WaveFormat& format)
{
    return WaveBuilder().Fmt(format).DataFrames(300);
}

const Expected kClean{JobResult::Completed, ""};

std::vector<LyingCase> Cases()
{
    const auto failed = [](const char* reason) { return Expected{JobResult::Failed, reason}; };
    const Expected truncated{JobResult::Completed, "shorter than its header says"};
    const Expected sizeZero{JobResult::Completed, "size field says 0, but samples follow it"};
    return {
        {"DataSizePastTheEnd", Pcm16, [](const WaveFormat& f) { return Plain(f).StatedSize(1 << 20); }, truncated,
         truncated},
        // A recorder that lost power leaves a data size of 0: the samples behind it run to the end.
        {"DataSizeZero", Pcm16, [](const WaveFormat& f) { return Plain(f).StatedSize(0); }, sizeZero, sizeZero},
        {"OddSizesWithoutPadBytes", [](uint16_t channels) { return WaveFormat::Pcm(channels, 8, 8000); },
         [](const WaveFormat& f) {
             return WaveBuilder()
                 .Fmt(f)
                 .Chunk("odd ", {1, 2, 3})
                 .NoPad()
                 .DataFrames(301)
                 .NoPad()
                 .Chunk("tail", {4, 5, 6})
                 .NoPad();
         },
         // The merge leaves the chunk behind the lead's samples out, and says so.
         kClean, Expected{JobResult::Completed, "not carried into the merged file: tail."}},
        {"ChunkPastTheRiffSize", Pcm16,
         [](const WaveFormat& f) {
             return WaveBuilder().Fmt(f).Chunk("JUNK", std::vector<uint8_t>(500)).DataFrames(300).RiffSize(100);
         },
         kClean, kClean},
        {"ChunkPastTheEndAheadOfTheSamples", Pcm16,
         [](const WaveFormat& f) {
             return WaveBuilder().Fmt(f).Chunk("JUNK", std::vector<uint8_t>(64)).StatedSize(0x7FFFFFFF).DataFrames(300);
         },
         failed("no data chunk"), failed("no data chunk")},
        // A few bytes of a chunk cut off by the end must not become gigabytes of zeros.
        {"ChunkCutOffByTheEndAfterTheSamples", Pcm16,
         [](const WaveFormat& f) { return Plain(f).Chunk("plst", std::vector<uint8_t>(16, 7)).StatedSize(0xDA2A5AB1); },
         kClean, kClean},
        {"NoFmt", Pcm16, [](const WaveFormat&) { return WaveBuilder().Data(std::vector<uint8_t>(600, 1)); },
         failed("no fmt chunk"), failed("no fmt chunk")},
        {"Fmt14BytesLong",
         [](uint16_t channels) {
             WaveFormat f = Pcm16(channels);
             f.fmtSize = 14;
             return f;
         },
         Plain, failed("only 14 bytes long"), failed("only 14 bytes long")},
        {"ZeroBitsPerSample", [](uint16_t channels) { return WaveFormat::Pcm(channels, 0, 48000); },
         [](const WaveFormat& f) { return WaveBuilder().Fmt(f).Data(std::vector<uint8_t>(600, 1)); },
         failed("0 bits per sample"), failed("0 bits per sample")},
        // Several 4-bit samples share a byte in a poly frame; a mono frame gives each its own byte.
        {"FourBitsPerSample",
         [](uint16_t channels) {
             WaveFormat f = WaveFormat::Pcm(channels, 4, 8000);
             f.blockAlign = static_cast<uint16_t>((channels * 4 + 7) / 8);
             return f;
         },
         Plain, failed("4 bits per sample"), kClean},
        {"TwelveBitsPerSample", [](uint16_t channels) { return WaveFormat::Pcm(channels, 12, 48000); }, Plain, kClean,
         kClean},
        {"ZeroChannels",
         [](uint16_t channels) {
             WaveFormat f = Pcm16(channels);
             f.channels = 0;
             f.blockAlign = 2;
             return f;
         },
         Plain, failed("0 channels"), failed("0 channels")},
        {"SeventeenChannels",
         [](uint16_t) { return Pcm16(17); },
         Plain,
         {JobResult::Completed, "channels after 16 were not written"},
         failed("17 channels")},
        {"Rf64", Pcm16, [](const WaveFormat& f) { return Plain(f).RiffId("RF64"); }, failed("RF64"), failed("RF64")},
        {"ListInfoWhoseSubChunksRunPastTheList", Pcm16,
         [](const WaveFormat& f) {
             return WaveBuilder()
                 .Fmt(f)
                 .List("INFO", WaveBuilder().Chunk("INAM", BytesOf("name")).StatedSize(4000))
                 .DataFrames(300)
                 .List("INFO", WaveBuilder().Chunk("ICMT", BytesOf("note")).StatedSize(0xFFFFFFF0));
         },
         kClean, kClean},
        {"AdtlWhoseSubChunkRunsPastTheList", Pcm16,
         [](const WaveFormat& f) {
             return WaveBuilder()
                 .Fmt(f)
                 .List("adtl", WaveBuilder().Chunk("labl", {1, 0, 0, 0, 'a', 0}).StatedSize(0x7FFFFFF0))
                 .DataFrames(300);
         },
         kClean, kClean},
    };
}

class LyingSource : public testing::TestWithParam<LyingCase> {
protected:
    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
};

// The run ended as expected, with the one report it should make, naming the file first.
void ExpectTold(const JobRun& run, const Expected& expected, const std::vector<std::string>& paths)
{
    EXPECT_EQ(run.outcome.result, expected.result) << run.outcome.message;
    const std::string text = expected.text;
    if (text.empty()) {
        EXPECT_TRUE(run.reports.empty()) << run.reports.front();
        return;
    }
    ASSERT_EQ(run.reports.size(), 1u);
    const std::string& report = run.reports[0];
    EXPECT_TRUE(Contains(report, text)) << report;
    bool named = false;
    for (const std::string& path : paths) {
        named = named || StartsWith(report, path + "\r\n\r\n");
    }
    EXPECT_TRUE(named) << report;
    if (expected.result == JobResult::Failed) {
        EXPECT_EQ(run.outcome.message, report);
    }
}

// A file we wrote reads back whole with our own reader: channels as asked, all sample bytes in
// the file, the data chunk rounded to 2048 bytes; and it is no larger than its sources allow.
void ExpectWhole(const std::string& path, uint16_t channels, uint64_t largest)
{
    CWaveFile file;
    ASSERT_TRUE(file.OpenRead(path.c_str())) << path;
    SourceFormat format;
    std::string message;
    ASSERT_TRUE(ReadSourceFormat(file, path.c_str(), &format, &message)) << message;
    EXPECT_EQ(format.channels, channels) << path;
    EXPECT_FALSE(format.truncated) << path;
    EXPECT_EQ(format.dataSize % 2048, 0u) << path;
    EXPECT_LE(static_cast<uint64_t>(file.GetSize64()), largest) << path;
}

// A second channel in the lead's format and as long as the lead's samples really are, so the
// merge has no length to warn about; plain 16-bit samples when the lead is refused anyway.
WaveBuilder SecondChannelFor(const std::string& leadPath, WaveFormat format)
{
    CWaveFile lead;
    SourceFormat leadFormat;
    std::string message;
    if (!lead.OpenRead(leadPath.c_str()) || !ReadSourceFormat(lead, leadPath.c_str(), &leadFormat, &message)) {
        return WaveBuilder().Fmt(Pcm16(1)).DataFrames(300);
    }
    format.channels = 1;
    return WaveBuilder().Fmt(format).DataFrames(leadFormat.dataBytes / leadFormat.bytesPerSample);
}

TEST_P(LyingSource, SplitConvertsCleanlyOrNamesTheSource)
{
    const LyingCase& c = GetParam();
    const std::string path = src + "/take.wav";
    ASSERT_TRUE(c.wave(c.format(3)).WriteTo(path));
    const SourceSnapshot sources({path});
    SplitRequest request;
    request.rows = {RowOf(path)};
    request.outFolder = out;

    const JobRun run = RunSplit(request);
    ExpectTold(run, c.split, {path, out + "/take/take_1.wav"});
    sources.ExpectUnchanged();
    const OutputTree tree = TreeOf(out);
    const uint64_t sourceSize = testsupport::ReadFileBytes(path).size();
    for (const auto& [name, bytes] : tree) {
        if (name.back() == '/') {
            continue;
        }
        EXPECT_EQ(run.outcome.result, JobResult::Completed) << name << " is left by a failed split";
        // The pad chunk, the zero fill and one pad byte per chunk are all a mono file adds.
        ExpectWhole(out + "/" + name, 1, sourceSize + 32768 + 2048 + 64);
    }
}

TEST_P(LyingSource, MergeConvertsCleanlyOrNamesTheLead)
{
    const LyingCase& c = GetParam();
    const WaveFormat leadFormat = c.format(1);
    const std::string lead = src + "/take_1.wav";
    const std::string second = src + "/take_2.wav";
    ASSERT_TRUE(c.wave(leadFormat).WriteTo(lead));
    ASSERT_TRUE(SecondChannelFor(lead, leadFormat).WriteTo(second));
    const SourceSnapshot sources({lead, second});

    for (int layout = 1; layout <= 3; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        const JobRun run = RunMerge(MergeOf(src, "take", out, {1, 2}, layout));
        ExpectTold(run, c.merge, {lead, second});
        sources.ExpectUnchanged();
        const OutputTree tree = TreeOf(out);
        if (run.outcome.result != JobResult::Completed) {
            EXPECT_TRUE(tree.empty()) << NamesOf(tree).front();
            continue;
        }
        ASSERT_EQ(NamesOf(tree), std::vector<std::string>{"take.wav"});
        // Generated chunks and the pad come to under 48 KiB; the rest are the two files' bytes.
        const uint64_t sourceBytes = testsupport::ReadFileBytes(lead).size() +
                                     testsupport::ReadFileBytes(second).size();
        ExpectWhole(out + "/take.wav", 2, 2 * sourceBytes + 48 * 1024);
        std::remove((out + "/take.wav").c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, LyingSource, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LyingCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace faulttest
