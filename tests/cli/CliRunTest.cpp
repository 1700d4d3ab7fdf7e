// trackmason-cli as a process: exit statuses, the overwrite rules and the listings.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveBuilder.h"

namespace {

using testsupport::TempFolder;
using testsupport::WaveBuilder;
using testsupport::WaveFormat;

struct RunResult {
    int status;
    std::string out;
};

// Runs the tool with standard input from /dev/null (not a terminal) and standard error merged.
RunResult RunCli(const std::string& arguments)
{
    const std::string command = std::string("'") + TM_CLI_PATH + "' " + arguments + " </dev/null 2>&1";
    RunResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), got);
    }
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

class CliRun : public testing::Test {
protected:
    void SetUp() override
    {
        source = folder.File("take.wav");
        ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(4, 24, 48000)).DataFrames(3000).WriteTo(source));
        out = folder.MakeFolder("out");
    }

    TempFolder folder;
    std::string source;
    std::string out;
};

TEST_F(CliRun, SplitsTheListedChannelsThenMergesThemBack)
{
    RunResult split = RunCli("split --channels 2,4 --out " + Quoted(out) + " " + Quoted(source));
    ASSERT_EQ(split.status, 0) << split.out;
    RunResult sets = RunCli("sets " + Quoted(out + "/take"));
    EXPECT_EQ(sets.out, "take\t2,4\n");

    RunResult merge = RunCli("merge --layout 3 --out " + Quoted(out) + " " + Quoted(out + "/take") + " take");
    ASSERT_EQ(merge.status, 0) << merge.out;
    RunResult list = RunCli("list " + Quoted(out));
    EXPECT_NE(list.out.find("take.wav\t4\t24\t48000\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\t15\n"), std::string::npos) << list.out;
}

TEST_F(CliRun, RefusesToOverwriteWithoutBeingToldAndWithoutATerminal)
{
    ASSERT_EQ(RunCli("split --out " + Quoted(out) + " " + Quoted(source)).status, 0);
    const auto before = testsupport::ReadFileBytes(out + "/take/take_1.wav");

    RunResult again = RunCli("split --out " + Quoted(out) + " " + Quoted(source));
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("Over write this file ?"), std::string::npos) << again.out;
    EXPECT_EQ(testsupport::ReadFileBytes(out + "/take/take_1.wav"), before);

    EXPECT_EQ(RunCli("split --overwrite --out " + Quoted(out) + " " + Quoted(source)).status, 0);
}

TEST_F(CliRun, ReportsFailuresAndBadUsage)
{
    RunResult badFolder = RunCli("split --out " + Quoted(folder.File("missing")) + " " + Quoted(source));
    EXPECT_EQ(badFolder.status, 1);
    EXPECT_NE(badFolder.out.find("Invalid output folder path."), std::string::npos);

    RunResult missing = RunCli("split --out " + Quoted(out) + " " + Quoted(folder.File("gone.wav")));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("gone.wav"), std::string::npos) << missing.out;

    EXPECT_EQ(RunCli("merge --out " + Quoted(out) + " onlyfolder").status, 2);
    EXPECT_EQ(RunCli("--version").out, "trackmason-cli 2.10\n");
}

}  // namespace
