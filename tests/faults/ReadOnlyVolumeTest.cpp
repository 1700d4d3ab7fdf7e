// Read-only volumes: an output folder on one refuses the job with a message naming the file and
// the reason, and leaves the folder as it was; sources on one convert, since no job writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/ChildProcess.h"
#include "tests/faults/JobRun.h"
#include "tests/faults/Mounts.h"
#include "tests/faults/OutputTree.h"
#include "tests/faults/SourceSnapshot.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

class ReadOnlyVolume : public testing::Test {
protected:
    // Runs job in a child that sees folder as a read-only view of itself.
    ChildReport RunWithReadOnly(const std::string& folder, const std::function<JobRun()>& job)
    {
        std::string error;
        ChildReport report = RunInChild(
            [&]() {
                ChildReport child;
                if (EnterPrivateMounts(&child.skipped) && BindReadOnly(folder, &child.skipped)) {
                    child.run = job();
                    child.tree = TreeOf(out);
                }
                return child;
            },
            &error);
        EXPECT_EQ(error, "");
        return report;
    }

    void ExpectFailure(const JobRun& run, const std::string& path, const std::string& reason)
    {
        EXPECT_EQ(run.outcome.result, JobResult::Failed);
        EXPECT_EQ(run.reports, std::vector<std::string>{run.outcome.message});
        EXPECT_TRUE(StartsWith(run.outcome.message, path + "\r\n\r\n")) << run.outcome.message;
        EXPECT_TRUE(Contains(run.outcome.message, reason)) << run.outcome.message;
    }

    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
};

TEST_F(ReadOnlyVolume, SplitIntoItNamesTheFolderAndWritesNothing)
{
    const std::string path = src + "/take.wav";
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(100).WriteTo(path));
    const SourceSnapshot sources({path});
    SplitRequest request;
    request.rows = {RowOf(path)};
    request.outFolder = out;
    const ChildReport report = RunWithReadOnly(out, [&]() { return RunSplit(request); });
    if (!report.skipped.empty()) {
        GTEST_SKIP() << report.skipped;
    }
    ExpectFailure(report.run, out + "/take", "Read-only file system");
    EXPECT_TRUE(report.tree.empty());
    EXPECT_TRUE(TreeOf(out).empty());
    sources.ExpectUnchanged();
}

TEST_F(ReadOnlyVolume, SplitOverAnOldSetKeepsTheOldSet)
{
    const std::string path = src + "/take.wav";
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(100).WriteTo(path));
    temp.MakeFolder("out/take");
    ASSERT_TRUE(testsupport::WriteFileBytes(out + "/take/take_1.wav", {1, 2, 3}));
    const OutputTree before = TreeOf(out);
    const SourceSnapshot sources({path});
    SplitRequest request;
    request.rows = {RowOf(path)};
    request.outFolder = out;
    const ChildReport report = RunWithReadOnly(out, [&]() { return RunSplit(request); });
    if (!report.skipped.empty()) {
        GTEST_SKIP() << report.skipped;
    }
    ASSERT_EQ(report.run.questions.size(), 1u);
    ExpectFailure(report.run, out + "/take/take_1.wav", "could not be");
    EXPECT_TRUE(report.tree == before);
    EXPECT_TRUE(TreeOf(out) == before);
    sources.ExpectUnchanged();
}

TEST_F(ReadOnlyVolume, MergeIntoItNamesTheFileAndWritesNothing)
{
    const WaveFormat mono = WaveFormat::Pcm(1, 16, 48000);
    ASSERT_TRUE(WaveBuilder().Fmt(mono).DataFrames(100).WriteTo(src + "/take_1.wav"));
    ASSERT_TRUE(WaveBuilder().Fmt(mono).DataFrames(100).WriteTo(src + "/take_2.wav"));
    const SourceSnapshot sources({src + "/take_1.wav", src + "/take_2.wav"});
    const ChildReport report = RunWithReadOnly(out, [&]() { return RunMerge(MergeOf(src, "take", out, {1, 2})); });
    if (!report.skipped.empty()) {
        GTEST_SKIP() << report.skipped;
    }
    ExpectFailure(report.run, out + "/take.wav", "Read-only file system");
    EXPECT_TRUE(report.tree.empty());
    EXPECT_TRUE(TreeOf(out).empty());
    sources.ExpectUnchanged();
}

TEST_F(ReadOnlyVolume, MergeOverAnOldFileKeepsTheOldFile)
{
    const WaveFormat mono = WaveFormat::Pcm(1, 16, 48000);
    ASSERT_TRUE(WaveBuilder().Fmt(mono).DataFrames(100).WriteTo(src + "/take_1.wav"));
    ASSERT_TRUE(testsupport::WriteFileBytes(out + "/take.wav", {1, 2, 3}));
    const OutputTree before = TreeOf(out);
    const SourceSnapshot sources({src + "/take_1.wav"});
    const ChildReport report = RunWithReadOnly(out, [&]() { return RunMerge(MergeOf(src, "take", out, {1})); });
    if (!report.skipped.empty()) {
        GTEST_SKIP() << report.skipped;
    }
    ASSERT_EQ(report.run.questions.size(), 1u);
    ExpectFailure(report.run, out + "/take.wav", "could not be deleted");
    EXPECT_TRUE(report.tree == before);
    EXPECT_TRUE(TreeOf(out) == before);
    sources.ExpectUnchanged();
}

}  // namespace
}  // namespace faulttest
