// What we write, read by other tools where they are installed: ffmpeg decoding strictly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace {

using clitest::Quoted;
using clitest::RunCli;
using clitest::RunResult;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

bool OnPath(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Output of a shell command with standard error merged, and its exit status.
RunResult Shell(const std::string& command)
{
    RunResult result{0, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "popen failed"};
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result.out += buffer;
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// 24-bit frames do not divide 2048: a fill that ended inside a frame made ffmpeg fail on the
// last packet. Every split and merge output decodes without an error.
TEST(Ffmpeg, DecodesEveryTwentyFourBitOutputWithoutAnError)
{
    if (!OnPath("ffmpeg")) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    testsupport::TempFolder folder;
    const std::string source = folder.File("take.wav");
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(3, 24, 48000)).DataFrames(3001).WriteTo(source));
    const std::string out = folder.MakeFolder("out");
    RunResult split = RunCli("split --out " + Quoted(out) + " " + Quoted(source));
    ASSERT_EQ(split.status, 0) << split.out;
    std::vector<std::string> outputs = {out + "/take/take_1.wav", out + "/take/take_2.wav", out + "/take/take_3.wav"};
    for (const char* layout : {"1", "2", "3"}) {
        const std::string merged = folder.MakeFolder(std::string("merged") + layout);
        RunResult merge = RunCli(std::string("merge --layout ") + layout + " --out " + Quoted(merged) + " " +
                                 Quoted(out + "/take") + " take");
        ASSERT_EQ(merge.status, 0) << merge.out;
        outputs.push_back(merged + "/take.wav");
    }
    for (const std::string& output : outputs) {
        const RunResult decoded = Shell("ffmpeg -nostdin -v error -xerror -i " + Quoted(output) + " -f null -");
        EXPECT_EQ(decoded.status, 0) << output << "\n" << decoded.out;
        EXPECT_EQ(decoded.out, "") << output;
    }
}

}  // namespace
