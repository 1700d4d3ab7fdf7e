// trackmason-cli under a file size limit (ulimit -f): the write past it ends the job with a
// message naming the file, no temporary file stays, and the old output is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace {

using clitest::Quoted;
using testsupport::PrintTo;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

struct LimitedJob {
    const char* name;
    const char* command;  // "split" or "merge"
    const char* output;  // below the output folder: the first file the job writes
};

class CliFileSizeLimit : public testing::TestWithParam<LimitedJob> {};

TEST_P(CliFileSizeLimit, EndsTheJobWithAMessageAndKeepsTheOldOutput)
{
    const LimitedJob& job = GetParam();
    testsupport::TempFolder folder;
    const std::string src = folder.MakeFolder("src");
    const std::string out = folder.MakeFolder("out");
    folder.MakeFolder("out/take");
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 24, 48000)).DataFrames(30000).WriteTo(src + "/take.wav"));
    for (const char* name : {"/take_1.wav", "/take_2.wav"}) {
        ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(1, 24, 48000)).DataFrames(30000).WriteTo(src + name));
    }
    const std::string output = out + "/" + job.output;
    const std::vector<uint8_t> old(1000, 0x6F);
    ASSERT_TRUE(testsupport::WriteFileBytes(output, old));

    const std::string arguments = std::string(job.command) == "split"
                                      ? "split --overwrite --out " + Quoted(out) + " " + Quoted(src + "/take.wav")
                                      : "merge --overwrite --out " + Quoted(out) + " " + Quoted(src) + " take";
    // 64 blocks (of 512 or 1024 bytes, as the shell counts them): less than either output.
    const clitest::RunResult run = clitest::RunCliUnder("ulimit -f 64;", arguments);

    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find(output + "\n\nThe file is larger than this system lets Trackmason write."),
              std::string::npos)
        << run.out;
    EXPECT_EQ(testsupport::ReadFileBytes(output), old);
    for (const std::string& folderName : {out, out + "/take"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folderName)) {
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, CliFileSizeLimit,
                         testing::Values(LimitedJob{"Split", "split", "take/take_1.wav"},
                                         LimitedJob{"Merge", "merge", "take.wav"}),
                         [](const testing::TestParamInfo<LimitedJob>& test) { return std::string(test.param.name); });

}  // namespace
