// A cancel at every block boundary of a small split and a small merge: the file being written is
// removed, the files completed before are intact, nothing after is begun.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"
#include "tests/faults/SourceSnapshot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

class CancelEveryBlock : public testing::Test {
protected:
    // A fresh output folder for each run.
    std::string FreshOut(std::size_t run) { return temp.MakeFolder("out" + std::to_string(run)); }

    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
};

// Which of the split's mono files, in the order it writes them, stay after a cancel in the
// file-th one (1-based): those before it, and the stem folders begun by then.
OutputTree SplitLeftovers(const OutputTree& reference, const std::vector<std::string>& order, std::size_t file)
{
    OutputTree left;
    for (std::size_t index = 0; index < order.size(); ++index) {
        const std::string folder = order[index].substr(0, order[index].find('/') + 1);
        if (index + 1 <= file) {
            left[folder] = {};
        }
        if (index + 1 < file) {
            left[order[index]] = reference.at(order[index]);
        }
    }
    return left;
}

TEST_F(CancelEveryBlock, SplitRemovesOnlyTheFileBeingWritten)
{
    // Five blocks per mono file: 10000 bytes of 4-byte frames, 9000 of 9-byte ones.
    const std::string a = src + "/a.wav";
    const std::string b = src + "/b.wav";
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(2500).WriteTo(a));
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(3, 24, 48000)).DataFrames(1000).WriteTo(b));
    const SourceSnapshot sources({a, b});
    const std::vector<std::string> order = {"a/a_1.wav", "a/a_2.wav", "b/b_1.wav", "b/b_2.wav", "b/b_3.wav"};
    SplitRequest request;
    request.rows = {RowOf(a), RowOf(b)};

    CancellingProgress counted;
    request.outFolder = FreshOut(0);
    ASSERT_EQ(RunSplit(request, &counted).outcome.result, JobResult::Completed);
    const OutputTree reference = TreeOf(request.outFolder);
    ASSERT_EQ(counted.ranges, order.size());
    // Each file's bar starts at 0, then moves once per block.
    ASSERT_EQ(counted.fileOfPosition.size(), 30u);

    std::size_t run = 1;
    // Before the first block of each file, then after each block of each file.
    for (std::size_t range = 1; range <= counted.ranges; ++range, ++run) {
        SCOPED_TRACE("cancel at the start of file " + std::to_string(range));
        CancellingProgress progress;
        progress.cancelAtRange = range;
        request.outFolder = FreshOut(run);
        EXPECT_EQ(RunSplit(request, &progress).outcome.result, JobResult::Cancelled);
        EXPECT_TRUE(TreeOf(request.outFolder) == SplitLeftovers(reference, order, range))
            << testing::PrintToString(NamesOf(TreeOf(request.outFolder)));
    }
    for (std::size_t position = 1; position <= counted.fileOfPosition.size(); ++position, ++run) {
        SCOPED_TRACE("cancel after block " + std::to_string(position));
        CancellingProgress progress;
        progress.cancelAtPosition = position;
        request.outFolder = FreshOut(run);
        const JobRun cancelled = RunSplit(request, &progress);
        EXPECT_EQ(cancelled.outcome.result, JobResult::Cancelled);
        EXPECT_TRUE(cancelled.reports.empty());
        const OutputTree expected = SplitLeftovers(reference, order, counted.fileOfPosition[position - 1]);
        EXPECT_TRUE(TreeOf(request.outFolder) == expected)
            << testing::PrintToString(NamesOf(TreeOf(request.outFolder)));
    }
    sources.ExpectUnchanged();
}

TEST_F(CancelEveryBlock, MergeLeavesNoFileUnlessTheLastBlockWasIn)
{
    const WaveFormat mono = WaveFormat::Pcm(1, 16, 48000);
    ASSERT_TRUE(
        WaveBuilder().Chunk("bext", std::vector<uint8_t>(858)).Fmt(mono).DataFrames(5000).WriteTo(src + "/take_1.wav"));
    ASSERT_TRUE(WaveBuilder().Fmt(mono).DataFrames(5000).WriteTo(src + "/take_2.wav"));
    const SourceSnapshot sources({src + "/take_1.wav", src + "/take_2.wav"});

    CancellingProgress counted;
    const std::string referenceOut = FreshOut(0);
    ASSERT_EQ(RunMerge(MergeOf(src, "take", referenceOut, {1, 2}), &counted).outcome.result, JobResult::Completed);
    const OutputTree reference = TreeOf(referenceOut);
    ASSERT_EQ(counted.fileOfPosition.size(), 5u);

    for (std::size_t position = 0; position <= counted.fileOfPosition.size(); ++position) {
        SCOPED_TRACE(position == 0 ? std::string("cancel before the first block")
                                   : "cancel after block " + std::to_string(position));
        CancellingProgress progress;
        progress.cancelAtRange = position == 0 ? 1 : 0;
        progress.cancelAtPosition = position;
        const std::string out = FreshOut(position + 1);
        const JobRun run = RunMerge(MergeOf(src, "take", out, {1, 2}), &progress);
        EXPECT_TRUE(run.reports.empty());
        // The flag is read before each block: once the last block is in, the file is finished.
        if (position == counted.fileOfPosition.size()) {
            EXPECT_EQ(run.outcome.result, JobResult::Completed);
            EXPECT_TRUE(TreeOf(out) == reference);
        } else {
            EXPECT_EQ(run.outcome.result, JobResult::Cancelled);
            EXPECT_TRUE(TreeOf(out).empty()) << NamesOf(TreeOf(out)).front();
        }
    }
    sources.ExpectUnchanged();
}

}  // namespace
}  // namespace faulttest
