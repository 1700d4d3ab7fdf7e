// A source with a stretch that the disk cannot read: the job fails naming the source, the offset
// of the read that failed and the system's reason; nothing new stands under a final name, and the
// old outputs that were to be replaced stay byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "job/JobTexts.h"
#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnreadableStretch.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

constexpr uint32_t kBodyBytes = 20000;
constexpr int64_t kStretch = 4096;

enum class Job { Split, Merge };

// Where the stretch begins, from the built source; and the offset that the message names.
using Place = std::function<int64_t(const WaveBuilder&)>;

struct BadStretch {
    const char* name;
    Job job;
    Place begin;
    Place reported;
    bool withReason;  // the system's reason is known (a read, not a map)
};

int64_t BodyOf(const WaveBuilder& wave, const char* id)
{
    return wave.PositionOf(id) + 8;
}

int64_t InsideBody(const WaveBuilder& wave, const char* id)
{
    return BodyOf(wave, id) + 100;
}

std::vector<BadStretch> Cases()
{
    const Place beforeSamples = [](const WaveBuilder& w) { return InsideBody(w, "abcd"); };
    const Place afterSamples = [](const WaveBuilder& w) { return InsideBody(w, "tail"); };
    const Place header = [](const WaveBuilder& w) { return w.PositionOf("abcd"); };
    const Place samples = [](const WaveBuilder& w) { return InsideBody(w, "data"); };
    const Place firstSample = [](const WaveBuilder& w) { return BodyOf(w, "data"); };
    return {
        {"SplitAChunkBeforeTheSamples", Job::Split, beforeSamples, beforeSamples, true},
        {"SplitAChunkAfterTheSamples", Job::Split, afterSamples, afterSamples, true},
        {"SplitAWalkHeader", Job::Split, header, header, true},
        {"SplitTheSamples", Job::Split, samples, firstSample, false},
        {"MergeALeadsForeignChunk", Job::Merge, beforeSamples, beforeSamples, true},
        {"MergeAWalkHeaderOfTheLead", Job::Merge, header, header, true},
        {"MergeTheSamples", Job::Merge, samples, firstSample, false},
    };
}

// A foreign chunk before the samples and one after them, each larger than a read block.
WaveBuilder Source(uint16_t channels)
{
    return WaveBuilder()
        .Fmt(WaveFormat::Pcm(channels, 16, 48000))
        .Chunk("abcd", std::vector<uint8_t>(kBodyBytes, 0x41))
        .DataFrames(30000)
        .Chunk("tail", std::vector<uint8_t>(kBodyBytes, 0x54));
}

class UnreadableSource : public testing::TestWithParam<BadStretch> {
protected:
    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
};

TEST_P(UnreadableSource, FailsNamingTheFileAndOffsetAndKeepsTheOldOutputs)
{
    const BadStretch& c = GetParam();
    const WaveBuilder wave = Source(c.job == Job::Split ? 2 : 1);
    const std::string source = src + (c.job == Job::Split ? "/take.wav" : "/take_1.wav");
    ASSERT_TRUE(wave.WriteTo(source));
    std::vector<std::string> outputs = {"take.wav"};
    if (c.job == Job::Split) {
        temp.MakeFolder("out/take");
        outputs = {"take/take_1.wav", "take/take_2.wav"};
    } else {
        ASSERT_TRUE(Source(1).WriteTo(src + "/take_2.wav"));
    }
    for (const std::string& name : outputs) {
        ASSERT_TRUE(testsupport::WriteFileBytes(out + "/" + name, std::vector<uint8_t>(1000, 0x6F)));
    }
    const OutputTree old = TreeOf(out);

    testsupport::UnreadableStretch bad(source, c.begin(wave), c.begin(wave) + kStretch);
    JobRun run;
    if (c.job == Job::Split) {
        SplitRequest request;
        request.rows = {RowOf(source)};
        request.outFolder = out;
        run = RunSplit(request);
    } else {
        run = RunMerge(MergeOf(src, "take", out, {1, 2}));
    }

    EXPECT_TRUE(bad.Refused());
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    const std::string reason = c.withReason ? ": Input/output error." : ".";
    EXPECT_EQ(run.outcome.message,
              source + "\r\n\r\nThe file could not be read at offset " + HexOffset(c.reported(wave)) + reason);
    EXPECT_EQ(run.reports, std::vector<std::string>{run.outcome.message});
    EXPECT_TRUE(TreeOf(out) == old) << testing::PrintToString(NamesOf(TreeOf(out)));
}

INSTANTIATE_TEST_SUITE_P(Stretches, UnreadableSource, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadStretch>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace faulttest
