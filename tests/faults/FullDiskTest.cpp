// A full volume met while a job writes the header, the samples, the chunks after them, or the last
// flush when the file is closed: the job names the file and the reason, the file being written is
// gone, the files completed before are intact and the sources are untouched.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/faults/ChildProcess.h"
#include "tests/faults/JobRun.h"
#include "tests/faults/Mounts.h"
#include "tests/faults/OutputTree.h"
#include "tests/faults/SourceSnapshot.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

const WaveFormat kStereo = WaveFormat::Pcm(2, 16, 48000);
const WaveFormat kMono = WaveFormat::Pcm(1, 16, 48000);
constexpr uint64_t kPage = 4096;

// Where in the file being written the volume runs out. The handles write behind in 256 KiB
// windows, so each source is big enough that the failing write falls in its phase.
struct Phase {
    const char* name;
    std::function<WaveBuilder(const WaveFormat&)> wave;  // the big source, or the merge's lead
    uint32_t secondFrames;  // merge: frames of the second channel
    int layout;  // merge
    uint64_t limit;  // bytes the file being written may reach
};

void PrintTo(const Phase& phase, std::ostream* os)
{
    *os << phase.name;
}

std::vector<uint8_t> Bext()
{
    return std::vector<uint8_t>(858, 0);
}

// The JUNK chunks hold letters: a copy leaves runs of zeros as holes, which fill no disk.
// Split: the big mono files have their first sample at 32768 and 2 bytes per frame.
std::vector<Phase> SplitPhases()
{
    return {
        {"Header",
         [](const WaveFormat& f) {
             return WaveBuilder().Fmt(f).Chunk("JUNK", std::vector<uint8_t>(400000, 0x4A)).DataFrames(100);
         },
         0, 0, 200000},
        {"Samples", [](const WaveFormat& f) { return WaveBuilder().Fmt(f).DataFrames(300000); }, 0, 0, 32768 + 300000},
        {"ChunksAfterTheSamples",
         [](const WaveFormat& f) {
             return WaveBuilder().Fmt(f).DataFrames(50000).Chunk("JUNK", std::vector<uint8_t>(1 << 20, 0x4A));
         },
         0, 0, 32768 + 100000 + 2048 + 300000},
        // 35824 bytes in all: nothing reaches the disk before Close patches the RIFF size.
        {"LastFlushAtClose",
         [](const WaveFormat& f) {
             return WaveBuilder().Fmt(f).DataFrames(1000).Chunk("tail", std::vector<uint8_t>(1000));
         },
         0, 0, 35824 - 500},
    };
}

// Merge: the lead's JUNK chunk is carried ahead of the samples in layout 1, behind them in 2.
std::vector<Phase> MergePhases()
{
    return {
        {"Header",
         [](const WaveFormat& f) {
             return WaveBuilder()
                 .Chunk("bext", Bext())
                 .Fmt(f)
                 .Chunk("JUNK", std::vector<uint8_t>(400000, 0x4A))
                 .DataFrames(100);
         },
         100, 1, 200000},
        {"Samples", [](const WaveFormat& f) { return WaveBuilder().Chunk("bext", Bext()).Fmt(f).DataFrames(300000); },
         300000, 1, 32768 + 400000},
        {"ChunksAfterTheSamples",
         [](const WaveFormat& f) {
             return WaveBuilder()
                 .Chunk("bext", Bext())
                 .Fmt(f)
                 .Chunk("JUNK", std::vector<uint8_t>(1 << 20, 0x4A))
                 .DataFrames(50000);
         },
         50000, 2, 32768 + 200000 + 300000},
        // 4096 + 4096 + the generated cue, plst and LIST: 18128 bytes, all written at Close.
        {"LastFlushAtClose",
         [](const WaveFormat& f) { return WaveBuilder().Chunk("bext", Bext()).Fmt(f).DataFrames(1000); }, 1000, 3,
         18128 - 500},
    };
}

// How the volume fills: a file size limit (always possible), or a small tmpfs (where mounting is).
enum class Volume { FileSizeLimit, SmallTmpfs };

void PrintTo(Volume volume, std::ostream* out)
{
    *out << (volume == Volume::SmallTmpfs ? "SmallTmpfs" : "FileSizeLimit");
}

struct Setup {
    Volume volume;
    uint64_t limit;  // bytes the file being written may reach
    uint64_t completedBytes;  // what the files completed before take on the volume
};

uint64_t Pages(uint64_t bytes)
{
    return (bytes + kPage - 1) / kPage * kPage;
}

// Runs jobs in a child whose volume ends at the phase's limit (a tmpfs at the page below it);
// skipped when it cannot be set up.
ChildReport RunOnFullVolume(const Setup& setup, const std::string& out, const std::function<JobRun()>& jobs)
{
    std::string error;
    ChildReport report = RunInChild(
        [&]() {
            ChildReport child;
            if (setup.volume == Volume::FileSizeLimit) {
                LimitFileSize(setup.limit);
            } else if (!EnterPrivateMounts(&child.skipped) ||
                       !MountTmpfs(out, setup.completedBytes + setup.limit / kPage * kPage, false, &child.skipped)) {
                return child;
            }
            child.run = jobs();
            child.tree = TreeOf(out);
            return child;
        },
        &error);
    EXPECT_EQ(error, "");
    return report;
}

uint64_t VolumeBytes(const OutputTree& tree)
{
    uint64_t bytes = 0;
    for (const auto& entry : tree) {
        bytes += Pages(entry.second.size());
    }
    return bytes;
}

// The failure named the file that was being written, with the volume's reason, once.
void ExpectWriteFailure(const ChildReport& report, const std::string& path, Volume volume)
{
    const JobRun& run = report.run;
    EXPECT_EQ(run.outcome.result, JobResult::Failed);
    EXPECT_EQ(run.reports, std::vector<std::string>{run.outcome.message});
    EXPECT_TRUE(StartsWith(run.outcome.message, path + "\r\n\r\n")) << run.outcome.message;
    const char* reason = volume == Volume::SmallTmpfs ? "could not be written: the disk is full"
                                                      : "The file is larger than this system lets Trackmason write";
    EXPECT_TRUE(Contains(run.outcome.message, reason)) << run.outcome.message;
}

class FullDisk : public testing::TestWithParam<std::tuple<Phase, Volume>> {
protected:
    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
    std::string reference = temp.MakeFolder("reference");
};

class SplitOnAFullDisk : public FullDisk {};
class MergeOnAFullDisk : public FullDisk {};

TEST_P(SplitOnAFullDisk, RemovesTheFileBeingWrittenAndKeepsTheOnesBefore)
{
    const Phase& phase = std::get<0>(GetParam());
    const Volume volume = std::get<1>(GetParam());
    const std::string small = src + "/small.wav";
    const std::string big = src + "/big.wav";
    ASSERT_TRUE(WaveBuilder().Fmt(kStereo).DataFrames(100).WriteTo(small));
    ASSERT_TRUE(phase.wave(kStereo).WriteTo(big));
    const SourceSnapshot sources({small, big});
    SplitRequest request;
    request.rows = {RowOf(small), RowOf(big)};

    // Without a limit the same split completes; its small files are what must survive.
    request.outFolder = reference;
    ASSERT_EQ(RunSplit(request).outcome.result, JobResult::Completed);
    OutputTree expected = Without(TreeOf(reference), "big/");
    expected["big/"] = {};

    request.outFolder = out;
    const ChildReport report = RunOnFullVolume({volume, phase.limit, VolumeBytes(expected)}, out,
                                               [&]() { return RunSplit(request); });
    if (!report.skipped.empty()) {
        GTEST_SKIP() << report.skipped;
    }
    ExpectWriteFailure(report, out + "/big/big_1.wav", volume);
    EXPECT_EQ(NamesOf(report.tree), NamesOf(expected));
    EXPECT_TRUE(report.tree == expected) << "the files completed before changed";
    sources.ExpectUnchanged();
}

TEST_P(MergeOnAFullDisk, RemovesTheFileBeingWrittenAndKeepsTheOnesBefore)
{
    const Phase& phase = std::get<0>(GetParam());
    const Volume volume = std::get<1>(GetParam());
    ASSERT_TRUE(WaveBuilder().Chunk("bext", Bext()).Fmt(kMono).DataFrames(100).WriteTo(src + "/early_1.wav"));
    ASSERT_TRUE(WaveBuilder().Fmt(kMono).DataFrames(100).WriteTo(src + "/early_2.wav"));
    ASSERT_TRUE(phase.wave(kMono).WriteTo(src + "/big_1.wav"));
    ASSERT_TRUE(WaveBuilder().Fmt(kMono).DataFrames(phase.secondFrames).WriteTo(src + "/big_2.wav"));
    const SourceSnapshot sources({src + "/early_1.wav", src + "/early_2.wav", src + "/big_1.wav", src + "/big_2.wav"});
    const auto merges = [&](const std::string& folder) {
        const JobRun early = RunMerge(MergeOf(src, "early", folder, {1, 2}, 3));
        return early.outcome.result == JobResult::Completed
                   ? RunMerge(MergeOf(src, "big", folder, {1, 2}, phase.layout))
                   : early;
    };

    ASSERT_EQ(merges(reference).outcome.result, JobResult::Completed);
    const OutputTree expected = Without(TreeOf(reference), "big.wav");

    const ChildReport report = RunOnFullVolume({volume, phase.limit, VolumeBytes(expected)}, out,
                                               [&]() { return merges(out); });
    if (!report.skipped.empty()) {
        GTEST_SKIP() << report.skipped;
    }
    ExpectWriteFailure(report, out + "/big.wav", volume);
    EXPECT_EQ(NamesOf(report.tree), NamesOf(expected));
    EXPECT_TRUE(report.tree == expected) << "the file completed before changed";
    sources.ExpectUnchanged();
}

std::string NameOf(const testing::TestParamInfo<std::tuple<Phase, Volume>>& info)
{
    const Volume volume = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) + (volume == Volume::SmallTmpfs ? "_Tmpfs" : "_FileSizeLimit");
}

INSTANTIATE_TEST_SUITE_P(Phases, SplitOnAFullDisk,
                         testing::Combine(testing::ValuesIn(SplitPhases()),
                                          testing::Values(Volume::FileSizeLimit, Volume::SmallTmpfs)),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(Phases, MergeOnAFullDisk,
                         testing::Combine(testing::ValuesIn(MergePhases()),
                                          testing::Values(Volume::FileSizeLimit, Volume::SmallTmpfs)),
                         NameOf);

}  // namespace
}  // namespace faulttest
