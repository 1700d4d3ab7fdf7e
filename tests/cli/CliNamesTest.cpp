// trackmason-cli as a process: names as they stand on disk, output folders refused with their
// reason, paths past the limit, and signals that come before the job has begun.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/CliTest.h"
#include "tests/support/FileBytes.h"

namespace clitest {
namespace {

// Runs the command-line tool as a process and checks its exit status, its output and what it
// leaves in the folders. The fixture writes a two-channel recording and splits it, so a test
// starts with a source file and a mono set to merge. The signal test forks by itself instead of
// using RunCli, because the signal must be pending before the tool starts. Directory iteration has
// no fixed order, so names are sorted before they are compared with literals.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CliNames : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(1000).WriteTo(card + "/T001.WAV"));
        ASSERT_EQ(RunCli("split --out " + Quoted(mono) + " " + Quoted(card + "/T001.WAV")).status, 0);
    }

    // Must stay the first member: card and mono are initialized through it, in declaration order.
    TempFolder folder;
    std::string card = folder.MakeFolder("card");
    std::string mono = folder.MakeFolder("mono");
};

// On a case-sensitive file system the recording T001.WAV is another file than the merge's
// T001.wav: no question names it, and it stays byte for byte.
TEST_F(CliNames, AMergeBesideTheRecordingInAnotherCaseLeavesItAlone)
{
    const std::vector<uint8_t> recording = testsupport::ReadFileBytes(card + "/T001.WAV");
    // Without --overwrite, a question would fail the merge, as standard input is no terminal; with
    // it, a wrong match would silently replace the recording.
    for (const char* overwrite : {"", "--overwrite "}) {
        SCOPED_TRACE(overwrite);
        const RunResult merge = RunCli(std::string("merge ") + overwrite + "--out " + Quoted(card) + " " +
                                       Quoted(mono + "/T001") + " T001");
        EXPECT_EQ(merge.status, 0) << merge.out;
        EXPECT_EQ(merge.out.find("Over write"), std::string::npos) << merge.out;
        EXPECT_EQ(testsupport::ReadFileBytes(card + "/T001.WAV"), recording);
        // Byte order puts "W" (0x57) before "w" (0x77).
        EXPECT_EQ(NamesIn(card), (std::vector<std::string>{"T001.WAV", "T001.wav"}));
        // Lets the second pass start from the same folder as the first.
        std::filesystem::remove(card + "/T001.wav");
    }
}

TEST_F(CliNames, OutputFoldersAreRefusedWithThePathAndTheReason)
{
    folder.MakeFolder("Output");
    folder.MakeFolder("OUTPUT");
    testsupport::WriteFileBytes(folder.File("file"), {1});
    struct Case {
        std::string typed;
        std::string reason;
    };
    // "output" equals neither folder made above but matches both when case is ignored, so no
    // single one can be chosen.
    const Case cases[] = {
        {folder.File("output"), "several folders of this name in other cases (OUTPUT, Output)"},
        {folder.File("missing"), "There is no folder \"" + folder.File("missing") + "\"."},
        {folder.File("file"), "\"" + folder.File("file") + "\" is a file, not a folder."},
        {folder.File(std::string(280, 'x')), "The path is longer than 259 bytes."},
    };
    for (const Case& c : cases) {
        const RunResult split = RunCli("split --out " + Quoted(c.typed) + " " + Quoted(card + "/T001.WAV"));
        EXPECT_EQ(split.status, 1);
        // rfind from position 0 finds the text only at the very start, so this checks a prefix.
        EXPECT_EQ(split.out.rfind(c.typed + "\n\nInvalid output folder path. ", 0), 0u) << split.out;
        EXPECT_NE(split.out.find(c.reason), std::string::npos) << split.out;
    }
}

TEST_F(CliNames, FoldersPastThePathLimitGetThePathLengthMessage)
{
    std::string deep = folder.Path();
    // Each round adds 41 bytes: a 20-byte start stops at 266, past the 259 allowed. The folders
    // are never created, so the length has to be reported rather than their absence.
    while (deep.size() < 262) {
        deep += "/" + std::string(40, 'd');
    }
    for (const char* command : {"list ", "sets "}) {
        const RunResult run = RunCli(command + Quoted(deep));
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.out.find("The path is longer than 259 bytes."), std::string::npos) << run.out;
    }
    const RunResult merge = RunCli("merge --out " + Quoted(mono) + " " + Quoted(deep) + " T001");
    EXPECT_EQ(merge.status, 1);
    EXPECT_NE(merge.out.find("The path is longer than 259 bytes."), std::string::npos) << merge.out;
}

// A signal that arrives before the job begins (held back here until the tool's handlers are in
// place, as one that lands at start-up) ends it as cancelled, and nothing is written.
class CliEarlySignal : public CliNames, public testing::WithParamInterface<int> {};

TEST_P(CliEarlySignal, EndsTheRunAsCancelledBeforeAnythingIsWritten)
{
    const std::string out = folder.MakeFolder("out");
    const std::string source = card + "/T001.WAV";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, GetParam());
        // Blocking has to precede kill, or the default action would end the child here. The mask
        // and the pending signal both survive exec, so the tool starts with the signal waiting.
        sigprocmask(SIG_BLOCK, &signals, nullptr);
        kill(getpid(), GetParam());
        execl(TM_CLI_PATH, TM_CLI_PATH, "split", "--quiet", "--out", out.c_str(), source.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when exec fails; 127 cannot be mistaken for the expected 130, and _exit
        // skips the test process's own exit handlers.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // The same status is expected for all three signals, not 128 plus the signal's number.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_TRUE(NamesIn(out).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, CliEarlySignal, testing::Values(SIGINT, SIGTERM, SIGHUP), [](const testing::TestParamInfo<int>& test) {
        return std::string(test.param == SIGINT ? "Interrupt" : test.param == SIGTERM ? "Terminate" : "HangUp");
    });

}  // namespace
}  // namespace clitest
