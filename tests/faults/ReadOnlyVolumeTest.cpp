// An output folder on a read-only volume, empty or holding an old output that the user agrees to
// replace: the job names the file or folder and the reason, and the folder stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/faults/ChildProcess.h"
#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"
#include "tests/faults/SourceSnapshot.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

struct ReadOnlyCase {
    const char* name;
    const char* oldOutput;  // below the output folder; nullptr: the folder is empty
    const char* named;  // what the message names first, below the output folder
    const char* reason;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string NameOf(const testing::TestParamInfo<ReadOnlyCase>& info)
{
    return info.param.name;
}

class ReadOnlyOutput : public testing::TestWithParam<ReadOnlyCase> {
protected:
    // Runs job with the output folder read-only; the folder must be left as it was.
    void ExpectRefused(const std::vector<std::string>& sourcePaths, const std::function<JobRun()>& job)
    {
        const ReadOnlyCase& c = GetParam();
        if (c.oldOutput != nullptr) {
            const std::string old = out + "/" + c.oldOutput;
            std::filesystem::create_directories(std::filesystem::path(old).parent_path());
            ASSERT_TRUE(testsupport::WriteFileBytes(old, {1, 2, 3}));
        }
        const OutputTree before = TreeOf(out);
        const SourceSnapshot sources(sourcePaths);
        const ChildReport report = RunWithReadOnlyFolder(out, out, job);
        if (!report.skipped.empty()) {
            GTEST_SKIP() << report.skipped;
        }
        const JobRun& run = report.run;
        EXPECT_EQ(run.questions.size(), c.oldOutput != nullptr ? 1u : 0u);
        EXPECT_EQ(run.outcome.result, JobResult::Failed);
        EXPECT_EQ(run.reports, std::vector<std::string>{run.outcome.message});
        EXPECT_TRUE(StartsWith(run.outcome.message, out + "/" + c.named + "\r\n\r\n")) << run.outcome.message;
        EXPECT_TRUE(Contains(run.outcome.message, c.reason)) << run.outcome.message;
        EXPECT_TRUE(report.tree == before) << testing::PrintToString(NamesOf(report.tree));
        EXPECT_TRUE(TreeOf(out) == before);
        sources.ExpectUnchanged();
    }

    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
};

class SplitIntoAReadOnlyFolder : public ReadOnlyOutput {};
class MergeIntoAReadOnlyFolder : public ReadOnlyOutput {};

TEST_P(SplitIntoAReadOnlyFolder, IsRefusedByNameAndLeavesTheFolderAsItWas)
{
    const std::string path = src + "/take.wav";
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(100).WriteTo(path));
    SplitRequest request;
    request.rows = {RowOf(path)};
    request.outFolder = out;
    ExpectRefused({path}, [&]() { return RunSplit(request); });
}

TEST_P(MergeIntoAReadOnlyFolder, IsRefusedByNameAndLeavesTheFolderAsItWas)
{
    const WaveFormat mono = WaveFormat::Pcm(1, 16, 48000);
    ASSERT_TRUE(WaveBuilder().Fmt(mono).DataFrames(100).WriteTo(src + "/take_1.wav"));
    ASSERT_TRUE(WaveBuilder().Fmt(mono).DataFrames(100).WriteTo(src + "/take_2.wav"));
    ExpectRefused({src + "/take_1.wav", src + "/take_2.wav"}, [&]() {
        return RunMerge(MergeOf(src, "take", out, {1, 2}));
    });
}

// The old file stays until its new one is complete, so the new one's temporary file is what the
// volume refuses.
INSTANTIATE_TEST_SUITE_P(Folders, SplitIntoAReadOnlyFolder,
                         testing::Values(ReadOnlyCase{"Empty", nullptr, "take", "Read-only file system"},
                                         ReadOnlyCase{"HoldingAnOldSet", "take/take_1.wav", "take/take_1.wav",
                                                      "Read-only file system"}),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(Folders, MergeIntoAReadOnlyFolder,
                         testing::Values(ReadOnlyCase{"Empty", nullptr, "take.wav", "Read-only file system"},
                                         ReadOnlyCase{"HoldingAnOldFile", "take.wav", "take.wav",
                                                      "Read-only file system"}),
                         NameOf);

}  // namespace
}  // namespace faulttest
