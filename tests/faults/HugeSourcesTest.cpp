// Large files that are no wave files, or whose header is followed by nothing but zeros: the
// scans list them and the jobs refuse them after reading a few bytes. The files are sparse,
// so they cost no disk; a walk that stepped through their zeros would run for minutes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monotopoly/FindMonoStems.h"
#include "monotopoly/ProbeChannels.h"
#include "polytomono/ScanWaveFolder.h"
#include "tests/faults/JobRun.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace faulttest {
namespace {

using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

constexpr int64_t k2GiB = int64_t{1} << 31;
constexpr int64_t k4GiB = int64_t{1} << 32;

struct HugeCase {
    const char* name;
    std::vector<uint8_t> head;
    int64_t size;
    uint16_t listedChannels;
    const char* reason;  // what both jobs say
};

std::vector<HugeCase> HugeCases()
{
    const WaveFormat stereo = WaveFormat::Pcm(2, 16, 48000);
    // "RIFF", a size, "WAVE" and nothing more but zeros.
    std::vector<uint8_t> riffHead = WaveBuilder().RiffSize(0xFFFFFFF0).Bytes();
    std::vector<uint8_t> fmtHead = WaveBuilder().Fmt(stereo).RiffSize(0xFFFFFFF0).Bytes();
    return {
        {"TwoGiBOfZeros", {}, k2GiB, 0, "This is not a RIFF/WAVE file."},
        {"FourGiBRiffHeaderThenZeros", riffHead, k4GiB, 0,
         "The file has no fmt chunk: the chunks end at offset 0xC, where the bytes are no chunk ID."},
        {"FourGiBFmtThenZeros", fmtHead, k4GiB, 2,
         "The file has no data chunk: the chunks end at offset 0x24, where the bytes are no chunk ID."},
    };
}

class HugeSource : public testing::TestWithParam<HugeCase> {
protected:
    testsupport::TempFolder temp;
    std::string src = temp.MakeFolder("src");
    std::string out = temp.MakeFolder("out");
};

TEST_P(HugeSource, IsListedAndRefusedByBothJobs)
{
    const HugeCase& c = GetParam();
    const std::string path = src + "/x_1.wav";
    ASSERT_TRUE(testsupport::WriteSparseFile(path, c.head, c.size));

    const std::vector<WaveListRow> rows = ScanWaveFolder(src.c_str());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].channels, c.listedChannels);
    EXPECT_EQ(rows[0].fileSize, static_cast<uint64_t>(c.size));  // the Size column is right past 4 GiB
    EXPECT_EQ(FindMonoStems(src.c_str()), std::vector<std::string>{"x"});
    EXPECT_TRUE(ProbeChannels(src.c_str(), "x")[0]);

    const JobRun split = RunSplit({{RowOf(path, 0x3)}, out});
    EXPECT_EQ(split.outcome.result, JobResult::Failed);
    EXPECT_EQ(split.outcome.message, path + "\r\n\r\n" + c.reason);

    const JobRun merge = RunMerge(MergeOf(src, "x", out, {1}));
    EXPECT_EQ(merge.outcome.result, JobResult::Failed);
    EXPECT_EQ(merge.outcome.message, path + "\r\n\r\n" + c.reason);
}

INSTANTIATE_TEST_SUITE_P(Files, HugeSource, testing::ValuesIn(HugeCases()),
                         [](const testing::TestParamInfo<HugeCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace faulttest
