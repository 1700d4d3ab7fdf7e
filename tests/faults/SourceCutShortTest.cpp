// A source that another program cuts short while a job reads its samples: the job fails with a
// message naming the file, never crashes, and leaves no partial output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/faults/JobRun.h"
#include "tests/faults/OutputTree.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::PrintTo;

using testsupport::WaveBuilder;
using testsupport::WaveFormat;

// When the cut comes: at the position-th bar position (1-based, SetPos(0) counted) of the
// file-th output file the job starts on. The file then keeps its first dataStart + keep bytes,
// or none when keep < 0.
struct Cut {
    const char* name;
    std::size_t file;
    std::size_t position;
    int64_t keep;
    int channel = 1;  // the merge: which channel file is cut
};

// Cuts path to length at the chosen bar position, as another program would.
class CuttingProgress : public CancellingProgress {
public:
    CuttingProgress(std::string path, const Cut& cut, int64_t length)
        : m_path(std::move(path)), m_cut(cut), m_length(length)
    {
    }

    void SetRange(uint32_t lower, uint32_t upper) override
    {
        CancellingProgress::SetRange(lower, upper);
        m_positions = 0;
    }
    void SetPos(uint32_t position) override
    {
        CancellingProgress::SetPos(position);
        if (ranges == m_cut.file && ++m_positions == m_cut.position) {
            ASSERT_EQ(truncate(m_path.c_str(), m_length), 0);
            done = true;
        }
    }

    bool done = false;

private:
    std::string m_path;
    Cut m_cut;
    int64_t m_length;
    std::size_t m_positions = 0;
};

std::string NameOf(const testing::TestParamInfo<Cut>& info)
{
    return info.param.name;
}

void ExpectReadFailureNaming(const JobRun& run, const std::string& path)
{
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    EXPECT_EQ(run.reports, std::vector<std::string>{run.outcome.message});
    EXPECT_TRUE(StartsWith(run.outcome.message, path + "\r\n\r\n")) << run.outcome.message;
    EXPECT_TRUE(Contains(run.outcome.message, "could not be read")) << run.outcome.message;
}

std::vector<std::string> WaveFilesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : NamesOf(TreeOf(folder))) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// A source folder and an output folder for one cut.
class SourceCutShort : public testing::TestWithParam<Cut> {
protected:
    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
};

class SplitSourceCutShort : public SourceCutShort {};

// 4 channels of 24 bits, 3 MiB of samples: 1543 blocks of 2040 bytes, over three 1 MiB spans.
constexpr uint32_t kSplitFrames = 262144;
constexpr int64_t kSplitDataBytes = int64_t{kSplitFrames} * 12;

TEST_P(SplitSourceCutShort, FailsNamingTheSourceAndRemovesTheFileBeingWritten)
{
    const Cut& cut = GetParam();
    const std::string path = src + "/take.wav";
    const WaveBuilder builder = WaveBuilder().Fmt(WaveFormat::Pcm(4, 24, 48000)).DataFrames(kSplitFrames);
    ASSERT_TRUE(builder.WriteTo(path));
    const int64_t dataStart = builder.PositionOf("data") + 8;

    CuttingProgress progress(path, cut, cut.keep < 0 ? 0 : dataStart + cut.keep);
    SplitRequest request;
    request.rows = {RowOf(path)};
    request.outFolder = out;
    const JobRun run = RunSplit(request, &progress);

    ASSERT_TRUE(progress.done) << "the job ended before the cut";
    ExpectReadFailureNaming(run, path);
    std::vector<std::string> kept;
    for (std::size_t file = 1; file < cut.file; ++file) {
        kept.push_back("take/take_" + std::to_string(file) + ".wav");
    }
    EXPECT_EQ(WaveFilesOf(out), kept);
}

INSTANTIATE_TEST_SUITE_P(Cuts, SplitSourceCutShort,
                         testing::Values(Cut{"ToAPageBoundaryInTheFirstPass", 1, 10, 65536 - 44},
                                         Cut{"ToAnOddLengthInTheFirstPass", 1, 10, 50001},
                                         Cut{"AheadInASecondSpan", 1, 600, 2000001},
                                         Cut{"ToItsHeaderBeforeTheSecondChannel", 2, 1, 0},
                                         Cut{"InsideTheLastPageOfSamples", 3, 10, kSplitDataBytes - 20},
                                         Cut{"ToNothing", 1, 100, -1}),
                         NameOf);

class MergeSourceCutShort : public SourceCutShort {};

// 24-bit channel files of 2 MiB of samples each: 1025 blocks of 2046 bytes, past one span.
constexpr uint32_t kMergeFrames = 699051;
constexpr int64_t kMergeDataBytes = int64_t{kMergeFrames} * 3;

TEST_P(MergeSourceCutShort, FailsNamingTheChannelFileAndLeavesNoOutput)
{
    const Cut& cut = GetParam();
    std::string cutPath;
    int64_t dataStart = 0;
    for (int channel = 1; channel <= 4; ++channel) {
        const std::string path = src + "/take_" + std::to_string(channel) + ".wav";
        const WaveBuilder builder = WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 48000)).DataFrames(kMergeFrames);
        ASSERT_TRUE(builder.WriteTo(path));
        if (channel == cut.channel) {
            cutPath = path;
            dataStart = builder.PositionOf("data") + 8;
        }
    }

    CuttingProgress progress(cutPath, cut, cut.keep < 0 ? 0 : dataStart + cut.keep);
    const JobRun run = RunMerge(MergeOf(src, "take", out, {1, 2, 3, 4}), &progress);

    ASSERT_TRUE(progress.done) << "the job ended before the cut";
    ExpectReadFailureNaming(run, cutPath);
    EXPECT_EQ(WaveFilesOf(out), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cuts, MergeSourceCutShort,
                         testing::Values(Cut{"TheLeadToAPageBoundary", 1, 10, 65536 - 44, 1},
                                         Cut{"AnotherToAnOddLength", 1, 50, 30001, 3},
                                         Cut{"TheLastAheadInASecondSpan", 1, 600, 1700001, 4},
                                         Cut{"AnotherInsideItsLastPage", 1, 10, kMergeDataBytes - 10, 2},
                                         Cut{"TheLeadToNothing", 1, 100, -1, 1}),
                         NameOf);

}  // namespace
}  // namespace faulttest
