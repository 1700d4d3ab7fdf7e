// Overwrite answered OK, then a cancel or a full disk: each old output whose new file was not
// complete stays byte for byte, and no temporary file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/ChildProcess.h"
#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

enum class Job { Split, Merge };

// How the job is stopped: a cancel at a progress position, or a file size limit.
struct StopCase {
    const char* name;
    Job job;
    std::size_t cancelAt;  // 0: no cancel
    uint64_t sizeLimit;  // 0: none
    std::size_t newFiles;  // how many outputs, in write order, are complete before the stop
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

// Split: two mono files of 40 blocks each; merge: one poly file of 20 blocks.
std::vector<StopCase> Cases()
{
    return {
        {"SplitCancelFirstBlock", Job::Split, 1, 0, 0},
        {"SplitCancelSecondFile", Job::Split, 60, 0, 1},
        {"SplitCancelLastBlock", Job::Split, 80, 0, 1},
        {"SplitFullDiskInFirstFile", Job::Split, 0, 32768 + 1000, 0},
        {"MergeCancelFirstBlock", Job::Merge, 1, 0, 0},
        {"MergeCancelBeforeTheLastBlock", Job::Merge, 19, 0, 0},
        {"MergeFullDiskInSamples", Job::Merge, 0, 40000, 0},
    };
}

class OverwriteStopped : public testing::TestWithParam<StopCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(20000).WriteTo(src + "/take.wav"));
        // The lead's bext is copied: a generated one would carry the time of each run.
        for (const char* name : {"/take_1.wav", "/take_2.wav"}) {
            ASSERT_TRUE(WaveBuilder()
                            .Chunk("bext", std::vector<uint8_t>(858, 0))
                            .Fmt(WaveFormat::Pcm(1, 16, 48000))
                            .DataFrames(20000)
                            .WriteTo(src + name));
        }
    }

    JobRun Run(const std::string& out, CancellingProgress* progress) const
    {
        if (GetParam().job == Job::Split) {
            SplitRequest request;
            request.rows = {RowOf(src + "/take.wav")};
            request.outFolder = out;
            return RunSplit(request, progress);
        }
        return RunMerge(MergeOf(src, "take", out, {1, 2}), progress);
    }

    std::vector<std::string> Outputs() const
    {
        if (GetParam().job == Job::Split) {
            return {"take/take_1.wav", "take/take_2.wav"};
        }
        return {"take.wav"};
    }

    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
};

TEST_P(OverwriteStopped, KeepsEveryOldFileWhoseNewOneWasNotComplete)
{
    const StopCase& c = GetParam();
    const std::string ref = temp.MakeFolder("ref");
    ASSERT_EQ(Run(ref, nullptr).outcome.result, JobResult::Completed);
    const OutputTree reference = TreeOf(ref);

    const std::string out = temp.MakeFolder("out");
    temp.MakeFolder("out/take");
    OutputTree expected = TreeOf(out);
    for (const std::string& name : Outputs()) {
        const std::vector<uint8_t> old(1000, static_cast<uint8_t>(name.size()));
        ASSERT_TRUE(testsupport::WriteFileBytes(out + "/" + name, old));
        expected[name] = old;
    }
    for (std::size_t index = 0; index < c.newFiles; ++index) {
        expected[Outputs()[index]] = reference.at(Outputs()[index]);
    }

    std::string error;
    const ChildReport report = RunInChild(
        [&]() {
            if (c.sizeLimit != 0) {
                LimitFileSize(c.sizeLimit);
            }
            CancellingProgress progress;
            progress.cancelAtPosition = c.cancelAt;
            ChildReport child;
            child.run = Run(out, &progress);
            return child;
        },
        &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(report.run.questions.size(), 1u);
    EXPECT_EQ(report.run.outcome.result, c.cancelAt != 0 ? JobResult::Cancelled : JobResult::Failed)
        << report.run.outcome.message;
    EXPECT_TRUE(TreeOf(out) == expected) << testing::PrintToString(NamesOf(TreeOf(out)));
}

INSTANTIATE_TEST_SUITE_P(Stops, OverwriteStopped, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<StopCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace faulttest
