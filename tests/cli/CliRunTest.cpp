// trackmason-cli as a process: exit statuses, the overwrite rules and the listings.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/cli/CliTest.h"
#include "tests/support/FileBytes.h"

namespace clitest {
namespace {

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

// The check finds "out" for a typed "OUT" when no entry has that name; both jobs then write
// into the folder it found, under its real name, and create no second one.
TEST_F(CliRun, AnOutputFolderTypedInAnotherCaseIsWrittenUnderItsRealName)
{
    const std::string typed = folder.File("OUT");
    RunResult split = RunCli("split --channels 1,2 --out " + Quoted(typed) + " " + Quoted(source));
    ASSERT_EQ(split.status, 0) << split.out;
    EXPECT_TRUE(std::filesystem::exists(out + "/take/take_2.wav"));

    RunResult merge = RunCli("merge --out " + Quoted(typed) + " " + Quoted(out + "/take") + " take");
    ASSERT_EQ(merge.status, 0) << merge.out;
    EXPECT_TRUE(std::filesystem::exists(out + "/take.wav"));
    EXPECT_FALSE(std::filesystem::exists(typed));
}

// A channel that a file does not have is an error naming the file and its count, found before
// any file is written.
TEST_F(CliRun, ChannelsAFileDoesNotHaveAreAnError)
{
    struct Case {
        const char* channels;
        int missing;
    };
    const std::string second = folder.File("second.wav");
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(8, 16, 48000)).DataFrames(100).WriteTo(second));
    // The 8-channel file comes first and has every channel asked for; the 4-channel one does not.
    for (const Case& c : {Case{"9", 9}, Case{"5", 5}, Case{"2,7", 7}}) {
        const std::string files = c.missing > 8 ? Quoted(source) : Quoted(second) + " " + Quoted(source);
        RunResult run = RunCli("split --channels " + std::string(c.channels) + " --out " + Quoted(out) + " " + files);
        EXPECT_EQ(run.status, 1) << c.channels;
        EXPECT_EQ(run.out, source + "\n\nThe file holds 4 channels, so it has no channel " + std::to_string(c.missing) +
                               "; nothing was written.\n")
            << c.channels;
        EXPECT_TRUE(std::filesystem::is_empty(out)) << c.channels;
    }
}

// list, sets and report of a folder that cannot be listed say so, in plain new lines, and fail.
TEST_F(CliRun, ListSetsAndReportOfAFolderThatCannotBeReadFail)
{
    const std::string plainFile = folder.File("plain.txt");
    ASSERT_TRUE(testsupport::WriteFileBytes(plainFile, {1}));
    struct Case {
        std::string folder;
        const char* reason;
    };
    for (const Case& c :
         {Case{folder.File("missing"), "No such file or directory"}, Case{plainFile, "Not a directory"}}) {
        for (const char* verb : {"list", "sets"}) {
            RunResult run = RunCli(std::string(verb) + " " + Quoted(c.folder));
            EXPECT_EQ(run.status, 1) << verb << " " << c.folder;
            EXPECT_EQ(run.out, c.folder + "\n\nThe folder cannot be listed: " + c.reason + ".\n") << verb;
        }
        // The report still prints its header row (and the rows of any other folder it was given).
        RunResult run = RunCli("report " + Quoted(c.folder));
        EXPECT_EQ(run.status, 1) << c.folder;
        EXPECT_EQ(run.out.rfind(c.folder + "\n\nThe folder cannot be listed: " + c.reason + ".\nfile\t", 0), 0u)
            << run.out;
    }
}

// A file in a report's folder whose path passes the limit is named with that reason, and the
// report fails.
TEST_F(CliRun, ReportNamesAFileWhosePathIsTooLong)
{
    const std::string takes = folder.MakeFolder("takes");
    const std::string name = std::string(250, 'a') + ".wav";
    ASSERT_TRUE(testsupport::WriteFileBytes(takes + "/" + name, {1}));
    RunResult run = RunCli("report " + Quoted(takes));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind(takes + "/" + name + "\n\nThe path is longer than 259 bytes.\n", 0), 0u) << run.out;
}

// Each record is one line: a tab, a line feed and a backslash in a name are escaped, other
// bytes (a lone 0xFF here) pass as they are.
TEST_F(CliRun, NamesWithTabsNewlinesAndBackslashesStayOneRecordALine)
{
    struct Case {
        std::string stem;
        std::string written;
    };
    const Case cases[] = {
        {"a\tb", "a\\tb"},
        {"line\nfake\t1,2", "line\\nfake\\t1,2"},
        {"back\\slash", "back\\\\slash"},
        {"raw\xFF"
         "byte",
         "raw\xFF"
         "byte"},
    };
    for (const Case& c : cases) {
        const std::string sets = folder.MakeFolder("sets" + std::to_string(&c - cases));
        ASSERT_TRUE(
            WaveBuilder().Fmt(WaveFormat::Pcm(1, 16, 48000)).DataFrames(10).WriteTo(sets + "/" + c.stem + "_2.wav"));
        RunResult listed = RunCli("sets " + Quoted(sets));
        EXPECT_EQ(listed.status, 0);
        EXPECT_EQ(listed.out, c.written + "\t2\n");

        const std::string files = folder.MakeFolder("files" + std::to_string(&c - cases));
        ASSERT_TRUE(
            WaveBuilder().Fmt(WaveFormat::Pcm(2, 16, 48000)).DataFrames(10).WriteTo(files + "/" + c.stem + ".wav"));
        listed = RunCli("list " + Quoted(files));
        EXPECT_EQ(listed.status, 0);
        EXPECT_EQ(listed.out, c.written + ".wav\t2\t16\t48000\t1KB\t3\n");
    }
}

// Made in shuffled order, listed by name with ASCII letters lower-cased (ties by the bytes);
// sets by stem, so take_1 comes before take_10 although "take_10_1" lists before "take_1_1".
TEST_F(CliRun, ListAndSetsComeInListingOrder)
{
    const std::string files = folder.MakeFolder("files");
    for (const char* name : {"take_2", "B", "take_10", "a", "Take_1", "b"}) {
        ASSERT_TRUE(
            WaveBuilder().Fmt(WaveFormat::Pcm(1, 16, 48000)).DataFrames(10).WriteTo(files + "/" + name + ".wav"));
    }
    RunResult list = RunCli("list " + Quoted(files));
    EXPECT_EQ(list.out, "a.wav\t1\t16\t48000\t1KB\t1\nB.wav\t1\t16\t48000\t1KB\t1\nb.wav\t1\t16\t48000\t1KB\t1\n"
                        "Take_1.wav\t1\t16\t48000\t1KB\t1\ntake_10.wav\t1\t16\t48000\t1KB\t1\n"
                        "take_2.wav\t1\t16\t48000\t1KB\t1\n");

    const std::string sets = folder.MakeFolder("sets");
    for (const char* name : {"take_2_3", "take_10_1", "take_1_2", "Take_1_1", "take_2_1"}) {
        ASSERT_TRUE(
            WaveBuilder().Fmt(WaveFormat::Pcm(1, 16, 48000)).DataFrames(10).WriteTo(sets + "/" + name + ".wav"));
    }
    EXPECT_EQ(RunCli("sets " + Quoted(sets)).out, "Take_1\t1,2\ntake_10\t1\ntake_2\t1,3\n");
}

// Ctrl-C while the overwrite question waits on a terminal: cancelled (130), the old file kept.
TEST_F(CliRun, InterruptAtTheQuestionExitsWith130)
{
    ASSERT_EQ(RunCli("split --out " + Quoted(out) + " " + Quoted(source)).status, 0);
    const auto before = testsupport::ReadFileBytes(out + "/take/take_1.wav");

    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string terminalName = ptsname(terminal);
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int input = open(terminalName.c_str(), O_RDWR);
        dup2(input, STDIN_FILENO);
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        execl(TM_CLI_PATH, TM_CLI_PATH, "split", "--out", out.c_str(), source.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errors[1]);
    std::string said;
    char buffer[256];
    ssize_t got = 0;
    while (said.find("[y/N] ") == std::string::npos && (got = read(errors[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ASSERT_NE(said.find("[y/N] "), std::string::npos) << said;
    // The prompt is out; give the tool a moment to reach its read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(kill(child, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(errors[0]);
    close(terminal);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(testsupport::ReadFileBytes(out + "/take/take_1.wav"), before);
}

// --help says how names are written.
TEST_F(CliRun, HelpTellsHowNamesAreEscaped)
{
    RunResult help = RunCli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("a tab, a line feed\n       and a backslash in a name are written as \\t, \\n and \\\\."),
              std::string::npos)
        << help.out;
}

TEST_F(CliRun, RefusesStemsThatLeaveTheOutputFolderAndFilesThatShareAStem)
{
    for (const std::string stem : {"../x", "a/b", ".."}) {
        RunResult merge = RunCli("merge --out " + Quoted(out) + " " + Quoted(folder.Path()) + " " + Quoted(stem));
        EXPECT_EQ(merge.status, 2) << merge.out;
        EXPECT_NE(merge.out.find(out + "/" + stem + ".wav\n\nThe stem \"" + stem + "\" cannot name a file"),
                  std::string::npos)
            << merge.out;
    }
    const std::string other = folder.MakeFolder("other") + "/take.wav";
    ASSERT_TRUE(testsupport::CopyFileTo(source, other));
    RunResult split = RunCli("split --overwrite --out " + Quoted(out) + " " + Quoted(source) + " " + Quoted(other));
    EXPECT_EQ(split.status, 2);
    EXPECT_NE(split.out.find(source + " and " + other + " have the same stem \"take\""), std::string::npos)
        << split.out;
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(CliRun, SyncWritesTheSameFiles)
{
    // With a bext of its own: a generated one would carry the time of each run.
    ASSERT_TRUE(WaveBuilder()
                    .Chunk("bext", std::vector<uint8_t>(858, 0))
                    .Fmt(WaveFormat::Pcm(4, 24, 48000))
                    .DataFrames(3000)
                    .WriteTo(source));
    const std::string plain = folder.MakeFolder("plain");
    ASSERT_EQ(RunCli("split --out " + Quoted(plain) + " " + Quoted(source)).status, 0);
    ASSERT_EQ(RunCli("split --sync --out " + Quoted(out) + " " + Quoted(source)).status, 0);
    ASSERT_EQ(RunCli("merge --out " + Quoted(plain) + " " + Quoted(plain + "/take") + " take").status, 0);
    ASSERT_EQ(RunCli("merge --sync --out " + Quoted(out) + " " + Quoted(out + "/take") + " take").status, 0);
    for (const char* name : {"/take/take_1.wav", "/take/take_4.wav", "/take.wav"}) {
        EXPECT_EQ(testsupport::ReadFileBytes(out + name), testsupport::ReadFileBytes(plain + name)) << name;
    }
}

bool IsEarlyTemporaryFile(const char* name)
{
    return std::strncmp(name, ".take_", 6) == 0 && name[6] >= '1' && name[6] <= '4';
}

// Waits until a temporary file of one of the first four mono files is made in folder (true) or
// child has ended (false). The folder is watched, not polled: on a busy machine a poll can miss a
// file that lives for a few milliseconds, an inotify event is kept until it is read.
bool WaitForEarlyTemporaryFile(const std::string& folder, pid_t child)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) {
        return false;
    }
    bool seen = false;
    while (!seen) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 50) > 0) {
            alignas(inotify_event) char events[4096];
            const ssize_t length = read(watch, events, sizeof events);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                seen = seen || (event->len > 0 && IsEarlyTemporaryFile(event->name));
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        } else if (waitpid(child, nullptr, WNOHANG) != 0) {
            break;
        }
    }
    close(watch);
    return seen;
}

// Ctrl-C or SIGTERM while --overwrite replaces a set: the outputs not yet complete keep their old
// bytes, and no temporary file is left.
class CliSignal : public CliRun, public testing::WithParamInterface<int> {};

TEST_P(CliSignal, DuringAnOverwriteKeepsTheOldFiles)
{
    const std::string big = folder.File("big/take.wav");
    std::filesystem::create_directories(folder.File("big"));
    ASSERT_TRUE(WaveBuilder().Fmt(WaveFormat::Pcm(8, 24, 48000)).DataFrames(48000 * 40).WriteTo(big));
    const std::string ref = folder.MakeFolder("ref");
    ASSERT_EQ(RunCli("split --out " + Quoted(ref) + " " + Quoted(big)).status, 0);
    const std::string stemFolder = folder.MakeFolder("out/take");
    std::vector<std::vector<uint8_t>> old;
    for (int n = 1; n <= 8; ++n) {
        old.emplace_back(100, static_cast<uint8_t>(n));
        ASSERT_TRUE(testsupport::WriteFileBytes(stemFolder + "/take_" + std::to_string(n) + ".wav", old.back()));
    }

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(TM_CLI_PATH, TM_CLI_PATH, "split", "--overwrite", "--quiet", "--out", out.c_str(), big.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Once one of the first mono files is on its way, the signal comes.
    const bool started = WaitForEarlyTemporaryFile(stemFolder, child);
    kill(child, GetParam());
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(started) << "the split ended before a temporary file was seen";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    int replaced = 0;
    for (int n = 1; n <= 8; ++n) {
        const std::string name = "/take_" + std::to_string(n) + ".wav";
        const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(stemFolder + name);
        const bool isNew = bytes == testsupport::ReadFileBytes(ref + "/take" + name);
        EXPECT_TRUE(isNew || bytes == old[n - 1]) << name << " is neither the old file nor the complete new one";
        replaced += isNew ? 1 : 0;
    }
    EXPECT_LT(replaced, 8);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(stemFolder), {}), 8) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignal, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& test) {
                             return std::string(test.param == SIGINT ? "Interrupt" : "Terminate");
                         });

}  // namespace
}  // namespace clitest
