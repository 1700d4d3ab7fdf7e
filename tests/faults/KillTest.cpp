// A job killed (SIGKILL) in the header, the samples or the chunks after them, with and without old
// outputs: every final name holds the old file byte for byte or the complete new one, nothing
// visible is left, and the next run removes the killed run's temporary file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "monotopoly/FindMonoStems.h"
#include "platform/SystemCalls.h"
#include "polytomono/ScanWaveFolder.h"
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

// Kills the process at the killAt-th progress position: while the samples are moved.
class KillingProgress : public CancellingProgress {
public:
    explicit KillingProgress(std::size_t killAt) : m_killAt(killAt) {}
    void SetRange(uint32_t, uint32_t) override {}
    void SetPos(uint32_t) override
    {
        if (++m_positions == m_killAt) {
            raise(SIGKILL);
        }
    }

private:
    std::size_t m_killAt;
    std::size_t m_positions = 0;
};

// Lets the handles store g_writeBudget bytes, then stores a part of the next write and kills the
// process: a death with the file's header, samples or last chunks half on the disk.
uint64_t g_writeBudget = 0;

ssize_t WriteThenDie(int fd, const void* buffer, std::size_t count, off_t offset)
{
    if (count > g_writeBudget) {
        if (g_writeBudget > 0) {
            (void)pwrite(fd, buffer, g_writeBudget, offset);
        }
        raise(SIGKILL);
    }
    g_writeBudget -= count;
    return pwrite(fd, buffer, count, offset);
}

enum class Job { Split, Merge };
enum class Via { Block, Bytes };

struct KillCase {
    const char* name;
    Job job;
    Via via;
    uint64_t at;  // progress position, or bytes stored before the kill
};

void PrintTo(const KillCase& c, std::ostream* os)
{
    *os << c.name;
}

// Split: two mono files of 32768 + 40960 + 3008 bytes each (header, samples, a JUNK chunk after
// them), 40 blocks each. Merge: 32768 + 81920 samples + the chunks of layout 2 after them, 20
// blocks. Each file reaches the disk in one write at its close.
constexpr uint64_t kMonoSize = 32768 + 40960 + 3008;
constexpr uint64_t kPolySamplesEnd = 32768 + 81920;

std::vector<KillCase> Cases()
{
    return {
        {"SplitFirstBlock", Job::Split, Via::Block, 1},
        {"SplitMidFirstFile", Job::Split, Via::Block, 20},
        {"SplitLastBlockOfFirstFile", Job::Split, Via::Block, 40},
        {"SplitMidSecondFile", Job::Split, Via::Block, 60},
        {"SplitHeaderOfFirstFile", Job::Split, Via::Bytes, 100},
        {"SplitSamplesOfFirstFile", Job::Split, Via::Bytes, 32768 + 1000},
        {"SplitTrailingChunkOfFirstFile", Job::Split, Via::Bytes, 32768 + 40960 + 100},
        {"SplitHeaderOfSecondFile", Job::Split, Via::Bytes, kMonoSize + 100},
        {"SplitTrailingChunkOfSecondFile", Job::Split, Via::Bytes, 2 * kMonoSize - 10},
        {"MergeFirstBlock", Job::Merge, Via::Block, 1},
        {"MergeMidSamples", Job::Merge, Via::Block, 10},
        {"MergeLastBlock", Job::Merge, Via::Block, 20},
        {"MergeHeader", Job::Merge, Via::Bytes, 100},
        {"MergeSamples", Job::Merge, Via::Bytes, 40000},
        {"MergeTrailingChunks", Job::Merge, Via::Bytes, kPolySamplesEnd + 500},
    };
}

class KilledJob : public testing::TestWithParam<std::tuple<KillCase, bool>> {
protected:
    void SetUp() override
    {
        const WaveFormat stereo = WaveFormat::Pcm(2, 16, 48000);
        const WaveFormat mono = WaveFormat::Pcm(1, 16, 48000);
        ASSERT_TRUE(WaveBuilder()
                        .Fmt(stereo)
                        .Chunk("bext", std::vector<uint8_t>(858, 0))
                        .DataFrames(20000)
                        .Chunk("JUNK", std::vector<uint8_t>(3000, 7))
                        .WriteTo(src + "/take.wav"));
        // The lead's bext is copied: a generated one would carry the time of each run.
        ASSERT_TRUE(WaveBuilder()
                        .Chunk("bext", std::vector<uint8_t>(858, 0))
                        .Fmt(mono)
                        .DataFrames(20000)
                        .WriteTo(src + "/take_1.wav"));
        ASSERT_TRUE(WaveBuilder().Fmt(mono).DataFrames(20000).WriteTo(src + "/take_2.wav"));
    }

    JobOutcome RunJob(const std::string& out, KillingProgress* progress) const
    {
        if (std::get<0>(GetParam()).job == Job::Split) {
            SplitRequest request;
            request.rows = {RowOf(src + "/take.wav")};
            request.outFolder = out;
            return RunSplit(request, progress).outcome;
        }
        return RunMerge(MergeOf(src, "take", out, {1, 2}, 2), progress).outcome;
    }

    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
};

bool IsHidden(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/', path.size() - 2);
    return path[slash == std::string::npos ? 0 : slash + 1] == '.';
}

TEST_P(KilledJob, LeavesEveryFinalNameOldOrCompleteAndTheNextRunCleansUp)
{
    const KillCase& c = std::get<0>(GetParam());
    const bool withOld = std::get<1>(GetParam());
    KillingProgress never(0);
    const std::string ref = temp.MakeFolder("ref");
    ASSERT_EQ(RunJob(ref, &never).result, JobResult::Completed);
    const OutputTree reference = TreeOf(ref);

    const std::string out = temp.MakeFolder("out");
    OutputTree old;
    if (withOld) {
        for (const auto& [name, bytes] : reference) {
            old[name] = bytes;
            if (!bytes.empty()) {
                old[name] = std::vector<uint8_t>(bytes.size() / 3, static_cast<uint8_t>(name.size()));
                std::filesystem::create_directories(std::filesystem::path(out + "/" + name).parent_path());
                ASSERT_TRUE(testsupport::WriteFileBytes(out + "/" + name, old[name]));
            }
        }
    }

    const int signal = RunUntilKilled([&]() {
        static const platform::SystemCalls dying{::pread, WriteThenDie};
        KillingProgress killing(c.via == Via::Block ? c.at : 0);
        if (c.via == Via::Bytes) {
            g_writeBudget = c.at;
            platform::SetSystemCalls(&dying);
        }
        RunJob(out, &killing);
    });
    ASSERT_EQ(signal, SIGKILL) << "the job ended before the kill point";

    const OutputTree after = TreeOf(out);
    for (const auto& [name, bytes] : reference) {
        if (bytes.empty()) {
            continue;  // a folder
        }
        const auto found = after.find(name);
        if (found == after.end()) {
            EXPECT_FALSE(withOld) << name << ": the old file is gone";
            continue;
        }
        EXPECT_TRUE(found->second == bytes || (withOld && found->second == old[name]))
            << name << " is neither the old file nor the complete new one";
    }
    for (const auto& [name, bytes] : after) {
        EXPECT_TRUE(reference.count(name) == 1 || IsHidden(name)) << "visible leftover " << name;
    }
    // Neither page nor the command line's list and sets show what the killed run left.
    const std::string listed = c.job == Job::Split ? out + "/take" : out;
    for (const WaveListRow& row : ScanWaveFolder(listed.c_str())) {
        EXPECT_EQ(row.fileName.rfind("take", 0), 0u) << row.fileName;
    }
    for (const std::string& stem : FindMonoStems(listed.c_str())) {
        EXPECT_EQ(stem, "take");
    }

    ASSERT_EQ(RunJob(out, &never).result, JobResult::Completed);
    EXPECT_TRUE(TreeOf(out) == reference) << testing::PrintToString(NamesOf(TreeOf(out)));
}

INSTANTIATE_TEST_SUITE_P(Points, KilledJob, testing::Combine(testing::ValuesIn(Cases()), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<KillCase, bool>>& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) ? "OverAnOldOutput" : "IntoAnEmptyFolder");
                         });

}  // namespace
}  // namespace faulttest
